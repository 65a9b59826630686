#include "platform/help/help_page.h"

#include <QHelpEngineCore>

namespace vesk::help {
namespace {

bool InHelpFile(const QUrl& url) { return url.scheme() == QLatin1String("qthelp"); }

}  // namespace

HelpPage::HelpPage(QHelpEngineCore* engine, QWidget* parent) : QTextBrowser(parent), engine_(engine) {
  setOpenExternalLinks(false);
}

QVariant HelpPage::loadResource(int /*type*/, const QUrl& name) {
  const QUrl url = name.isRelative() ? source().resolved(name) : name;
  if (!InHelpFile(url)) return {};
  return engine_->fileData(url);
}

void HelpPage::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
  // Links to anything but the help file's own pages are not followed.
  if (!InHelpFile(name)) return;
  QTextBrowser::doSetSource(name, type);
}

}  // namespace vesk::help
