/*
 * Builds the help window and steers pages into its view. The constructor takes over the engine,
 * looks for the character-pair index, lays out three tabs beside the page, shows the start page
 * and starts the full-text indexing. Picks in the contents, index and search tabs end in ShowPage,
 * which resolves the address and lets the engine find the file. Contents, keywords and search
 * index are built in the background, so signals finish the setup later: the tree is expanded, the
 * filter is applied again and searchIndexReady_ is set.
 */
#include "platform/help/help_window.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/help/help_page.h"
#include "platform/help/search_input.h"
#include "platform/system/window_utils.h"

namespace vesk::help {
namespace {

// The help file's index of character pairs, beside its pages. The data is
// bounded by the size of the help file; the reader bounds it again.
QUrl FindNgramIndex(QHelpEngineCore& engine, const QString& nameSpace) {
  for (const QUrl& file : engine.files(nameSpace, QString(), "json"))
    if (file.fileName() == QLatin1String(kNgramIndexFile)) return file;
  return {};
}

}  // namespace

// The window's texts are translated in the context "VeskHelp" (help_en.ts),
// which does not change with the names of classes and namespaces.

HelpWindow::HelpWindow(OpenedEngine opened, const QString& helpFile)
    : QWidget(nullptr, Qt::Window),
      engine_(opened.engine.release()),
      nameSpace_(opened.nameSpace),
      helpFile_(helpFile) {
  // The unique_ptr gave up its ownership in the initialiser above, so the window must become the
  // parent or nothing would free the engine.
  engine_->setParent(this);

  const QVariant title = QHelpEngineCore::metaData(helpFile_, "title");
  setWindowTitle(title.isValid() ? title.toString() : QFileInfo(helpFile_).completeBaseName());
  setAccessibleName(windowTitle());

  ngramFile_ = FindNgramIndex(*engine_, nameSpace_);
  if (ngramFile_.isValid()) ngrams_ = NgramIndex::Read(engine_->fileData(ngramFile_));
  if (!ngrams_) qWarning("help: %s has no index of character pairs", qPrintable(helpFile_));

  tabs = new QTabWidget;
  contents = engine_->contentWidget();
  // Tabs are added in the order of the Tab enum, because ShowIndex selects one by its number.
  tabs->addTab(contents, QCoreApplication::translate("VeskHelp", "目次(&C)"));
  tabs->addTab(MakeIndexTab(), QCoreApplication::translate("VeskHelp", "ｷｰﾜｰﾄﾞ(&K)"));
  tabs->addTab(MakeSearchTab(), QCoreApplication::translate("VeskHelp", "検索(&S)"));
  connect(contents, &QHelpContentWidget::linkActivated, this, &HelpWindow::ShowPage);
  connect(engine_->contentModel(), &QHelpContentModel::contentsCreated, contents,
          [this] { contents->expandToDepth(0); });

  page = new HelpPage(engine_, nullptr);
  page->setAccessibleName(QCoreApplication::translate("VeskHelp", "ﾍﾟｰｼﾞ"));
  back = new QPushButton(QCoreApplication::translate("VeskHelp", "戻る(&B)"));
  forward = new QPushButton(QCoreApplication::translate("VeskHelp", "進む(&F)"));
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(back, &QPushButton::clicked, page, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, page, &QTextBrowser::forward);
  connect(page, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(page, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);

  auto* pageSide = new QWidget;
  auto* pageLayout = new QVBoxLayout(pageSide);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  auto* history = new QHBoxLayout;
  history->addWidget(back);
  history->addWidget(forward);
  history->addStretch();
  pageLayout->addLayout(history);
  pageLayout->addWidget(page);

  splitter_ = new QSplitter;
  splitter_->addWidget(tabs);
  splitter_->addWidget(pageSide);
  splitter_->setStretchFactor(1, 1);
  // Relative widths, one third to two thirds; when the window grows, the page side takes the extra
  // width.
  splitter_->setSizes({260, 520});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter_);
  resize(800, 560);

  new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);

  // Needs page, engine_ and nameSpace_ to be set, as ShowPage uses all three.
  const QVariant start = QHelpEngineCore::metaData(helpFile_, "startPage");
  if (start.isValid()) ShowPage(QUrl(start.toString()));
  // The index of a help file that changed since the last run would be stale.
  connect(engine_->searchEngine(), &QHelpSearchEngine::indexingFinished, this, [this] { searchIndexReady_ = true; });
  // Started after the connection above, so that the end of indexing is not missed.
  engine_->searchEngine()->reindexDocumentation();
}

HelpWindow::~HelpWindow() {
  // The engine's widgets use it until they are gone; the engine, a child of
  // the window, goes after them.
  delete splitter_;
}

QWidget* HelpWindow::MakeIndexTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  auto* prompt =
      new QLabel(QCoreApplication::translate("VeskHelp", "調べたい言葉の最初の数文字を入力してください(&1)"));
  prompt->setWordWrap(true);
  keywordFilter = new QLineEdit;
  prompt->setBuddy(keywordFilter);
  keywordIndex = engine_->indexWidget();
  showKeyword = new QPushButton(QCoreApplication::translate("VeskHelp", "表示(&D)"));
  layout->addWidget(prompt);
  layout->addWidget(keywordFilter);
  layout->addWidget(keywordIndex, 1);
  layout->addWidget(showKeyword, 0, Qt::AlignRight);

  connect(keywordFilter, &QLineEdit::textChanged, this, &HelpWindow::FilterIndex);
  // Return and the button both act on the current row. One document under the keyword leads
  // straight to its page, several to ChooseDocument's menu.
  connect(keywordFilter, &QLineEdit::returnPressed, keywordIndex, &QHelpIndexWidget::activateCurrentItem);
  connect(showKeyword, &QPushButton::clicked, keywordIndex, &QHelpIndexWidget::activateCurrentItem);
  connect(keywordIndex, &QHelpIndexWidget::documentActivated, this,
          [this](const QHelpLink& document, const QString&) { ShowPage(document.url); });
  connect(keywordIndex, &QHelpIndexWidget::documentsActivated, this,
          [this](const QList<QHelpLink>& documents, const QString&) { ChooseDocument(documents); });
  // The index builds in the background; the filter typed so far applies
  // once it is there.
  connect(engine_->indexModel(), &QHelpIndexModel::indexCreated, this, [this] { FilterIndex(keywordFilter->text()); });
  // The arrow keys in the filter line move through the list, as in a combo box.
  keywordFilter->installEventFilter(this);
  return tab;
}

QWidget* HelpWindow::MakeSearchTab() {
  QHelpSearchEngine* search = engine_->searchEngine();
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  QHelpSearchQueryWidget* query = search->queryWidget();
  query->setCompactMode(true);
  ngramResults = new QListWidget;
  searchResults_ = new QStackedWidget;
  searchResults_->addWidget(search->resultWidget());
  searchResults_->addWidget(ngramResults);
  layout->addWidget(query);
  layout->addWidget(searchResults_, 1);
  connect(query, &QHelpSearchQueryWidget::search, this, &HelpWindow::Search);
  connect(search->resultWidget(), &QHelpSearchResultWidget::requestShowLink, this, &HelpWindow::ShowPage);
  // A click, as on a link in Qt's list, or Return.
  for (auto signal : {&QListWidget::itemClicked, &QListWidget::itemActivated})
    connect(ngramResults, signal, this, [this](QListWidgetItem* item) { ShowPage(item->data(Qt::UserRole).toUrl()); });
  return tab;
}

void HelpWindow::Search() {
  QHelpSearchEngine* search = engine_->searchEngine();
  const QString input = search->queryWidget()->searchInput();
  // The pair index serves input that holds Japanese, provided the help file has one; otherwise
  // Qt's index is asked, so plain English words go there even when ngrams_ is set.
  if (!ngrams_ || !HoldsJapanese(input)) {
    searchResults_->setCurrentWidget(search->resultWidget());
    search->search(PrefixSearchInput(input));
    return;
  }
  ngramResults->clear();
  for (int found : ngrams_->Find(SearchWords(input))) {
    // Find returns positions in pages(), and the list keeps their order. This local page hides the
    // member of the same name, the page view.
    const IndexedPage& page = ngrams_->pages()[found];
    auto* item = new QListWidgetItem(page.title, ngramResults);
    // Paths are relative to the index file, not to the help file's root: beside an index in the
    // folder doc, a.html becomes doc/a.html.
    item->setData(Qt::UserRole, ngramFile_.resolved(QUrl(page.path)));
  }
  searchResults_->setCurrentWidget(ngramResults);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == keywordFilter && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        // The list handles the key although the focus stays in the filter line; returning true
        // keeps the line edit from acting on it as well.
        QCoreApplication::sendEvent(keywordIndex, event);
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void HelpWindow::ShowIndex(const QString& keyword) {
  tabs->setCurrentIndex(kIndexTab);
  keywordFilter->setText(keyword);
  // setText signals only a change, so a keyword equal to the text already there would otherwise
  // not be filtered again.
  FilterIndex(keyword);
  if (!isVisible()) {
    show();
    system::CenterForm(this);
  }
  // A minimised window still counts as visible, so it skips the branch above and is restored here.
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  keywordFilter->setFocus();
  keywordFilter->selectAll();
}

void HelpWindow::FilterIndex(const QString& text) {
  // The keywords are written with half-width katakana.
  keywordIndex->filterIndices(HalfWidthKatakana(text));
  // With no text there is no best match, so the first row is selected. While the list is still
  // empty, index(0, 0) is invalid and nothing is selected.
  if (text.isEmpty()) {
    keywordIndex->setCurrentIndex(keywordIndex->model()->index(0, 0));
    keywordIndex->scrollToTop();
  }
}

void HelpWindow::ShowPage(const QUrl& url) {
  // For a namespace a.b, the relative address c.html resolves to c.html at the root of a.b; a
  // complete address is used as it stands.
  const QUrl root(QStringLiteral("qthelp://%1/").arg(nameSpace_));
  const QUrl address = url.isRelative() ? root.resolved(url) : url;
  // An address the engine does not know gives an invalid result, and the page on view stays.
  const QUrl found = engine_->findFile(address);
  if (found.isValid()) page->setSource(found);
}

void HelpWindow::ChooseDocument(const QList<QHelpLink>& documents) {
  // popup returns at once, so the menu lives on the heap and deletes itself when closed.
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // Each address is copied into its action, since documents may be gone by the time the user
  // picks.
  for (const QHelpLink& document : documents)
    menu->addAction(document.title, this, [this, url = document.url] { ShowPage(url); });
  const QRect current = keywordIndex->visualRect(keywordIndex->currentIndex());
  menu->popup(keywordIndex->viewport()->mapToGlobal(current.bottomLeft()));
}

}  // namespace vesk::help
