// The help window: contents, keyword index and full-text search of one
// compiled help file beside the page view. Closing it only hides it, so the
// next request shows it again as the user left it.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include "platform/help/help_engine.h"

class QHelpContentWidget;
class QHelpIndexWidget;
class QHelpLink;
class QLineEdit;
class QPushButton;
class QSplitter;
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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* MakeIndexTab();
  QWidget* MakeSearchTab();
  // Shows the keywords that hold `text`, the best match selected.
  void FilterIndex(const QString& text);
  // Several pages under one keyword: the user picks one from a menu.
  void ChooseDocument(const QList<QHelpLink>& documents);

  QHelpEngine* engine_;
  QSplitter* splitter_;  // holds every widget of the window
  QString nameSpace_;
  QString helpFile_;
  bool searchIndexReady_ = false;
};

}  // namespace vesk::help
