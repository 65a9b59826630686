#include "platform/help/help.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include "platform/help/help_window.h"
#include "platform/system/message_box.h"

namespace vesk::help {
namespace {

QPointer<HelpWindow> window;

bool SameFile(const QString& a, const QString& b) { return QFileInfo(a) == QFileInfo(b); }

// The help widgets' own texts (search button, result count) in Japanese,
// like the rest of the programs, whatever the locale.
void LoadJapaneseHelpTexts() {
  static QTranslator* translator = nullptr;
  if (translator) return;
  translator = new QTranslator(QCoreApplication::instance());
  if (translator->load("qt_help_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
}

}  // namespace

bool ShowKeywordIndex(const QString& helpFile, const QString& keyword) {
  if (window && !SameFile(window->helpFile(), helpFile)) delete window;
  if (!window) {
    OpenedEngine opened = OpenHelpEngine(helpFile);
    if (!opened.engine) {
      system::ShowMessage(nullptr, QString::fromUtf8("ﾍﾙﾌﾟﾌｧｲﾙ %1 を開けません。\n%2").arg(helpFile, opened.error),
                            QCoreApplication::applicationName(), system::MessageIcon::None);
      return false;
    }
    LoadJapaneseHelpTexts();
    window = new HelpWindow(std::move(opened), helpFile);
  }
  window->ShowIndex(keyword);
  return true;
}

void Quit(const QString& helpFile) {
  if (window && SameFile(window->helpFile(), helpFile)) delete window;
}

HelpWindow* Window() { return window; }

}  // namespace vesk::help
