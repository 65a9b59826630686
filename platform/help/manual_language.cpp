#include "platform/help/manual_language.h"

#include <QFileInfo>

namespace vesk::help {

QString ManualFileFor(const QString& helpFile, const QString& language) {
  if (language != QLatin1String(kEnglish)) return helpFile;
  const QFileInfo file(helpFile);
  const QString suffix = file.suffix().isEmpty() ? QString() : '.' + file.suffix();
  const QString name = file.completeBaseName() + '_' + kEnglish + suffix;
  // The folder as the caller wrote it, so that a relative name stays relative.
  const int slash = helpFile.lastIndexOf('/');
  return slash < 0 ? name : helpFile.left(slash + 1) + name;
}

}  // namespace vesk::help
