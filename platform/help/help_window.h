// The help window: contents, keyword index and full-text search of one
// compiled help file beside the page view. Closing it only hides it, so the
// next request shows it again as the user left it.
//
// Qt Help's full-text index knows words only between spaces and
// punctuation, so a search for Japanese goes to the manual's index of
// character pairs (ngram_index.h) instead, whose results the window lists
// in place of Qt's.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>

#include "platform/help/help_engine.h"
#include "platform/help/ngram_index.h"

class QHelpContentWidget;
class QHelpIndexWidget;
class QHelpLink;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;

namespace vesk::help {

class HelpPage;

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  enum Tab { kContentsTab = 0, kIndexTab = 1, kSearchTab = 2 };

  // Takes over the engine of `opened`, which must hold one.
  HelpWindow(OpenedEngine opened, const QString& helpFile);
  ~HelpWindow() override;

  const QString& helpFile() const { return helpFile_; }
  QHelpEngine* engine() const { return engine_; }
  // The full-text index is rebuilt in the background when the window opens;
  // until then a search finds nothing.
  bool searchIndexReady() const { return searchIndexReady_; }

  // Shows the window on the keyword index with `keyword` in its filter line.
  void ShowIndex(const QString& keyword);
  // Shows a page of the help file (a qthelp: address, or one relative to
  // the help file's root).
  void ShowPage(const QUrl& url);

  QTabWidget* tabs;
  QHelpContentWidget* contents;
  QLineEdit* keywordFilter;
  QHelpIndexWidget* keywordIndex;
  QPushButton* showKeyword;
  HelpPage* page;
  QPushButton* back;
  QPushButton* forward;
  // The pages a search for Japanese found, best first; each item's
  // Qt::UserRole holds its address.
  QListWidget* ngramResults;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* MakeIndexTab();
  QWidget* MakeSearchTab();
  // Shows the keywords that hold `text`, the best match selected.
  void FilterIndex(const QString& text);
  // Several pages under one keyword: the user picks one from a menu.
  void ChooseDocument(const QList<QHelpLink>& documents);
  // Searches for what the search tab's query holds.
  void Search();

  // The help file's index of character pairs and its address; none when the
  // file has no readable one, and then every search goes to Qt's index.
  std::optional<NgramIndex> ngrams_;
  QUrl ngramFile_;
  QStackedWidget* searchResults_;  // Qt's result list or ngramResults

  QHelpEngine* engine_;
  QSplitter* splitter_;  // holds every widget of the window
  QString nameSpace_;
  QString helpFile_;
  bool searchIndexReady_ = false;
};

}  // namespace vesk::help
