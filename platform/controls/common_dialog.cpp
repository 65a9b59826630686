#include "platform/controls/common_dialog.h"

#include <QFileDialog>

namespace controls {
namespace {

// The toolkit's own dialog everywhere: a desktop's native one would not
// keep the meaning of the patterns, and it could not be driven in tests.
void Prepare(QFileDialog& dialog, const CommonDialog& chooser) {
  dialog.setWindowTitle(chooser.DialogTitle);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (!chooser.InitDir.isEmpty()) dialog.setDirectory(chooser.InitDir);
}

bool Run(QFileDialog& dialog, QString& fileName) {
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  fileName = chosen.front();
  return true;
}

}  // namespace

QStringList NameFilters(const QString& filter) {
  QStringList filters;
  const QStringList parts = filter.split('|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
      pattern = pattern.trimmed();
      if (pattern == "*.*") pattern = "*";
    }
    filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(' '));
  }
  return filters;
}

bool CommonDialog::ShowOpen(QWidget* parent) {
  QFileDialog dialog(parent);
  Prepare(dialog, *this);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (!Filter.isEmpty()) dialog.setNameFilters(NameFilters(Filter));
  if (!FileName.isEmpty()) dialog.selectFile(FileName);
  return Run(dialog, FileName);
}

bool CommonDialog::ShowFolder(QWidget* parent) {
  QFileDialog dialog(parent);
  Prepare(dialog, *this);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  return Run(dialog, FileName);
}

}  // namespace controls
