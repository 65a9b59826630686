/*
 * Keeps the process's single help window and opens, replaces or deletes it as manuals are asked
 * for. A request picks the manual for the language, switches the translators, drops a window
 * showing another file, opens an engine if no window is left, and hands the keyword to the window.
 * The entry table wraps the same functions for C callers, with UTF-8 text in and a callback for
 * the error message.
 */
#include "platform/help/help.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include "platform/help/help_window.h"

namespace vesk::help {
namespace {

// Turns null by itself when the window is deleted, so OpenKeywordIndex can delete it and test it
// again at once.
QPointer<HelpWindow> window;

bool SameFile(const QString& a, const QString& b) { return QFileInfo(a) == QFileInfo(b); }

// The help widgets' own texts (tabs, search button, result count) in the
// manual's language, whatever the locale: Qt's Japanese ones beside ours,
// which are written in Japanese, or our English ones beside Qt's, which are
// written in English.
void UseHelpTexts(const QString& language) {
  static QTranslator* qtJapanese = nullptr;
  static QTranslator* english = nullptr;
  static QString current;
  if (!qtJapanese) {
    qtJapanese = new QTranslator(QCoreApplication::instance());
    if (!qtJapanese->load("qt_help_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      qWarning("help: no qt_help_ja translation");
    english = new QTranslator(QCoreApplication::instance());
    if (!english->load(":/vesk/help/help_en.qm")) qWarning("help: no English texts");
  }
  const QString wanted = language == QLatin1String(kEnglish) ? kEnglish : kJapanese;
  if (wanted == current) return;
  current = wanted;
  const bool inEnglish = wanted == QLatin1String(kEnglish);
  // Just one of the two stays installed, or texts missing from one would be taken from the other.
  QCoreApplication::removeTranslator(inEnglish ? qtJapanese : english);
  QCoreApplication::installTranslator(inEnglish ? english : qtJapanese);
}

}  // namespace

QString OpenKeywordIndex(const QString& helpFile, const QString& keyword, const QString& language) {
  const QString manual = ManualFileFor(helpFile, language);
  // Comes before the window is built, since its constructor looks up the translated texts.
  UseHelpTexts(language);
  // The old window goes before the new manual is opened, so a failure leaves none.
  if (window && !SameFile(window->helpFile(), manual)) delete window;
  if (!window) {
    OpenedEngine opened = OpenHelpEngine(manual);
    if (!opened.engine)
      return QCoreApplication::translate("VeskHelp", "ﾍﾙﾌﾟﾌｧｲﾙ %1 を開けません。\n%2").arg(manual, opened.error);
    window = new HelpWindow(std::move(opened), manual);
  }
  window->ShowIndex(keyword);
  return {};
}

void Quit(const QString& helpFile) {
  if (!window) return;
  if (SameFile(window->helpFile(), helpFile) || SameFile(window->helpFile(), ManualFileFor(helpFile, kEnglish)))
    delete window;
}

HelpWindow* Window() { return window; }

const VeskHelpEntries& Entries() {
  static const VeskHelpEntries entries{
      .version = VESK_HELP_ENTRIES_VERSION,
      .show_keyword_index =
          [](const char* helpFile, const char* keyword, const char* language, VeskHelpTell tell, void* context) {
            const QString message =
                OpenKeywordIndex(QString::fromUtf8(helpFile), QString::fromUtf8(keyword), QString::fromUtf8(language));
            if (message.isEmpty()) return 1;
            // The bytes live only until this call returns, so the callback must copy what it
            // keeps.
            tell(context, message.toUtf8().constData());
            return 0;
          },
      .quit = [](const char* helpFile) { Quit(QString::fromUtf8(helpFile)); },
  };
  return entries;
}

}  // namespace vesk::help
