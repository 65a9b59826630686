// The help window on the compiled user manual: one window on the keyword
// index, the manual's keywords and links, full-text search, and help files
// or collections that cannot be used.
#include "platform/help/help.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/help/help_engine.h"
#include "platform/help/help_page.h"
#include "platform/help/help_window.h"
#include "platform/help_module/help_module.h"
#include "platform/system/message_box.h"
#include "tests/support/temp_dir.h"

namespace {

const QString kManual = QStringLiteral(VESK_HELP_FILE);

class HelpTest : public testing::Test {
 protected:
  testsupport::TempDir cache_;
  QStringList messages_;
  // The engine linked in, through the entry table the programs load.
  vesk::help_module::HelpModule help_{vesk::help::Entries()};

  void SetUp() override {
    setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1);
    vesk::system::SetMessageBoxHandler(
        [this](const QString& text, const QString&, vesk::system::MessageIcon) { messages_ << text; });
  }
  void TearDown() override {
    vesk::help::Quit(kManual);
    vesk::system::SetMessageBoxHandler(nullptr);
    unsetenv("XDG_CACHE_HOME");
  }

  // Opens the manual and waits until its keyword index is built.
  vesk::help::HelpWindow* OpenManual(const QString& language = vesk::help::kJapanese) {
    if (!help_.ShowKeywordIndex(kManual, QString(), language)) return nullptr;
    vesk::help::HelpWindow* window = vesk::help::Window();
    QHelpIndexModel* index = window->engine()->indexModel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !index->isCreatingIndex() && index->rowCount() > 0; }, 10000));
    return window;
  }

  QString PageText(vesk::help::HelpWindow* window, const QUrl& url) {
    return QString::fromUtf8(window->engine()->fileData(url));
  }

  void ExpectEveryKeywordAndLinkLeadsToAnAnchor(vesk::help::HelpWindow* window);
};

TEST_F(HelpTest, OpensOneWindowOnTheKeywordIndexHoweverOftenAsked) {
  vesk::help::HelpWindow* window = OpenManual();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Vesk ﾍﾙﾌﾟ"));
  EXPECT_EQ(window->tabs->currentIndex(), vesk::help::HelpWindow::kIndexTab);
  EXPECT_TRUE(window->keywordFilter->text().isEmpty());
  EXPECT_TRUE(window->page->source().toString().endsWith("/index.html"))
      << window->page->source().toString().toStdString();

  // The user goes elsewhere and closes the window; asking again brings the
  // same window back on the index with an empty filter.
  window->tabs->setCurrentIndex(vesk::help::HelpWindow::kSearchTab);
  window->keywordFilter->setText("x");
  window->close();
  EXPECT_FALSE(window->isVisible());
  ASSERT_TRUE(help_.ShowKeywordIndex(kManual, QString()));
  EXPECT_EQ(vesk::help::Window(), window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->tabs->currentIndex(), vesk::help::HelpWindow::kIndexTab);
  EXPECT_TRUE(window->keywordFilter->text().isEmpty());
  const QWidgetList windows = QApplication::topLevelWidgets();
  EXPECT_EQ(
      std::count_if(windows.begin(), windows.end(), [](QWidget* w) { return qobject_cast<vesk::help::HelpWindow*>(w); }), 1);
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
}

// Each language opens its own manual: its title, its keyword index, its
// pages and the window's own texts; the other language's window makes way.
TEST_F(HelpTest, EachLanguageOpensItsOwnIndexAndPages) {
  struct Case {
    const char* language;
    const char* title;
    const char* indexTab;
    const char* keyword;       // typed into the index filter
    const char* page;          // the page it leads to
    const char* pageText;      // something that page says
    const char* otherKeyword;  // a keyword of the other manual only
  };
  const Case cases[] = {
      {vesk::help::kJapanese, "Vesk ﾍﾙﾌﾟ", "ｷｰﾜｰﾄﾞ(&K)", "時報", "/alarm.html#timesignal", "時報を鳴らす", "time signal"},
      {vesk::help::kEnglish, "Vesk Help", "&Index", "time signal", "/alarm.html#timesignal", "Sound the time signal", "時報"},
      {vesk::help::kJapanese, "Vesk ﾍﾙﾌﾟ", "ｷｰﾜｰﾄﾞ(&K)", "ｸﾘｱの確認", "/messages.html#clearpage", "キャンセル", "Swap"},
  };
  vesk::help::HelpWindow* previous = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    vesk::help::HelpWindow* window = OpenManual(c.language);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window, previous);  // the other language's window was replaced
    previous = window;
    EXPECT_EQ(window->helpFile(), vesk::help::ManualFileFor(kManual, c.language));
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(window->tabs->tabText(vesk::help::HelpWindow::kIndexTab), QString::fromUtf8(c.indexTab));
    QHelpEngine* engine = window->engine();
    EXPECT_FALSE(engine->documentsForKeyword(QString::fromUtf8(c.keyword)).isEmpty());
    EXPECT_TRUE(engine->documentsForKeyword(QString::fromUtf8(c.otherKeyword)).isEmpty());
    EXPECT_EQ(engine->registeredDocumentations().size(), 1);

    window->keywordFilter->setText(QString::fromUtf8(c.keyword));
    QTest::keyClick(window->keywordFilter, Qt::Key_Return);
    const QString shown = window->page->source().toString();
    EXPECT_TRUE(shown.startsWith("qthelp://" + engine->registeredDocumentations().value(0) + "/"))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(c.page)) << shown.toStdString();
    EXPECT_TRUE(window->page->toPlainText().contains(QString::fromUtf8(c.pageText)));
    EXPECT_EQ(vesk::help::Window(), window);
  }
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
}

// Without its English manual, help says so in English, naming that file.
TEST_F(HelpTest, AMissingEnglishManualIsReportedInEnglish) {
  const QString japaneseOnly = QString::fromStdString((cache_ / "Vesk.qch").string());
  ASSERT_TRUE(QFile::copy(kManual, japaneseOnly));
  EXPECT_FALSE(help_.ShowKeywordIndex(japaneseOnly, QString(), vesk::help::kEnglish));
  EXPECT_EQ(vesk::help::Window(), nullptr);
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_EQ(messages_[0], "Cannot open the help file " + vesk::help::ManualFileFor(japaneseOnly, vesk::help::kEnglish) +
                              ".\nThe file does not exist.");
  messages_.clear();
  ASSERT_TRUE(help_.ShowKeywordIndex(japaneseOnly, QString()));  // the Japanese one is there
  EXPECT_EQ(vesk::help::Window()->windowTitle(), QString::fromUtf8("Vesk ﾍﾙﾌﾟ"));
  vesk::help::Quit(japaneseOnly);
}

TEST_F(HelpTest, QuitClosesTheWindowOfItsOwnFileInEitherLanguageOnly) {
  for (const char* language : {vesk::help::kJapanese, vesk::help::kEnglish}) {
    ASSERT_NE(OpenManual(language), nullptr);
    vesk::help::Quit(QString::fromStdString((cache_ / "Other.qch").string()));
    EXPECT_NE(vesk::help::Window(), nullptr) << language;
    vesk::help::Quit(kManual);
    EXPECT_EQ(vesk::help::Window(), nullptr) << language;
  }
  vesk::help::Quit(kManual);  // nothing left to close
}

TEST_F(HelpTest, AKeywordTypedAndChosenShowsItsPage) {
  vesk::help::HelpWindow* window = OpenManual();
  ASSERT_NE(window, nullptr);
  QTest::keyClicks(window->keywordFilter, "vesk-reg");
  QTest::keyClick(window->keywordFilter, Qt::Key_Return);
  EXPECT_TRUE(window->page->source().toString().endsWith("/data.html#vesk-reg"))
      << window->page->source().toString().toStdString();
  EXPECT_TRUE(window->page->toPlainText().contains("vesk-reg export"));
}

TEST_F(HelpTest, AKeywordOfSeveralPagesLetsTheUserPickOne) {
  vesk::help::HelpWindow* window = OpenManual();
  ASSERT_NE(window, nullptr);
  window->keywordFilter->setText(QString::fromUtf8("ｸﾘｱ"));  // the registration dialog and VeskMove
  QTest::keyClick(window->keywordFilter, Qt::Key_Return);
  auto* choice = window->findChild<QMenu*>();
  ASSERT_TRUE(choice && choice->isVisible());
  ASSERT_EQ(choice->actions().size(), 2);
  QStringList titles;
  for (QAction* action : choice->actions()) titles << action->text();
  EXPECT_TRUE(titles.contains(QString::fromUtf8("ｱﾌﾟﾘｹｰｼｮﾝ登録移動 (VeskMove)"))) << titles.join('|').toStdString();
  for (QAction* action : choice->actions())
    if (action->text().contains("VeskMove")) action->trigger();
  EXPECT_TRUE(window->page->source().toString().endsWith("/move.html#clear"))
      << window->page->source().toString().toStdString();
}

// Every keyword and every link of the manual leads to a page of the help
// file, and to an anchor that the page has.
TEST_F(HelpTest, EveryKeywordAndLinkOfEachManualLeadsToAnAnchorOfAPage) {
  for (const char* language : {vesk::help::kJapanese, vesk::help::kEnglish}) {
    SCOPED_TRACE(language);
    vesk::help::HelpWindow* window = OpenManual(language);
    ASSERT_NE(window, nullptr);
    ExpectEveryKeywordAndLinkLeadsToAnAnchor(window);
  }
}

void HelpTest::ExpectEveryKeywordAndLinkLeadsToAnAnchor(vesk::help::HelpWindow* window) {
  QHelpEngine* engine = window->engine();

  auto anchorsOf = [&](const QUrl& page) {
    QSet<QString> anchors;
    static const QRegularExpression id(QStringLiteral(R"((?:id|name)="([^"]+)\")"));
    for (const auto& match : id.globalMatch(PageText(window, page))) anchors << match.captured(1);
    return anchors;
  };
  auto expectTarget = [&](const QUrl& target, const QString& from) {
    const QUrl page = target.adjusted(QUrl::RemoveFragment);
    EXPECT_FALSE(engine->fileData(page).isEmpty()) << from.toStdString() << " -> " << page.toString().toStdString();
    if (target.hasFragment()) {
      EXPECT_TRUE(anchorsOf(page).contains(target.fragment()))
          << from.toStdString() << " -> " << target.toString().toStdString();
    }
  };

  QHelpIndexModel* index = engine->indexModel();
  ASSERT_GT(index->rowCount(), 0);
  for (int row = 0; row < index->rowCount(); ++row) {
    const QString keyword = index->data(index->index(row, 0), Qt::DisplayRole).toString();
    const QList<QHelpLink> documents = engine->documentsForKeyword(keyword);
    EXPECT_FALSE(documents.isEmpty()) << keyword.toStdString();
    for (const QHelpLink& document : documents) expectTarget(document.url, keyword);
  }

  const QList<QUrl> pages = engine->files(engine->registeredDocumentations().value(0), QString(), "html");
  ASSERT_GT(pages.size(), 1);
  static const QRegularExpression href(QStringLiteral(R"(href="([^"]+)\")"));
  for (const QUrl& page : pages)
    for (const auto& match : href.globalMatch(PageText(window, page)))
      expectTarget(page.resolved(QUrl(match.captured(1))), page.fileName());
}

// The manual's pages as a reader sees them, taken from the sources by Qt's
// own HTML reader: all their text, and the text of their headings.
struct SourcePage {
  QString text;
  QString headings;
};

QMap<QString, SourcePage> SourcePages(const QString& folder) {
  QMap<QString, SourcePage> pages;
  for (const QString& name : QDir(folder).entryList({"*.html"}, QDir::Files)) {
    QFile file(folder + '/' + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    SourcePage& page = pages[name];
    page.text = document.toPlainText();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
      if (block.blockFormat().headingLevel() > 0) page.headings += block.text() + '\n';
  }
  return pages;
}

// Searches as the user does: `typed` in the search tab's query, then its
// search button. The file names of the pages listed, in their order.
QStringList SearchAsTheUserDoes(vesk::help::HelpWindow* window, const QString& typed) {
  QHelpSearchEngine* search = window->engine()->searchEngine();
  QHelpSearchQueryWidget* query = search->queryWidget();
  query->setSearchInput(typed);
  bool finished = false;
  auto connection = QObject::connect(search, &QHelpSearchEngine::searchingFinished, [&] { finished = true; });
  emit query->search();
  QStringList found;
  if (!window->ngramResults->isHidden()) {  // the results of a search for Japanese
    for (int row = 0; row < window->ngramResults->count(); ++row)
      found << window->ngramResults->item(row)->data(Qt::UserRole).toUrl().fileName();
  } else {
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 10000)) << typed.toStdString();
    for (const QHelpSearchResult& result : search->searchResults(0, search->searchResultCount()))
      found << result.url().fileName();
  }
  QObject::disconnect(connection);
  return found;
}

std::string Listed(const QStringList& pages) { return pages.join(' ').toStdString(); }
std::string Sorted(QStringList pages) {
  pages.sort();
  return Listed(pages);
}

// A search for Japanese finds every page whose text holds each word typed,
// in either katakana width, pages with the word in a heading first.
TEST_F(HelpTest, ASearchForJapaneseFindsEveryPageThatHoldsTheWords) {
  vesk::help::HelpWindow* window = OpenManual();
  ASSERT_NE(window, nullptr);
  const QMap<QString, SourcePage> pages = SourcePages(VESK_HELP_SOURCES);
  ASSERT_GT(pages.size(), 10);

  struct Case {
    const char* typed;
    // Each word typed, in the forms the pages may write it in.
    std::vector<std::vector<const char*>> words;
  };
  const Case cases[] = {
      {"移動", {{"移動"}}},
      {"時報", {{"時報"}}},
      {"登録", {{"登録"}}},
      {"背景", {{"背景"}}},
      {"ｱﾗｰﾑ", {{"ｱﾗｰﾑ", "アラーム"}}},
      {"アラーム", {{"ｱﾗｰﾑ", "アラーム"}}},         // typed full width, written half width
      {"プログラム", {{"ﾌﾟﾛｸﾞﾗﾑ", "プログラム"}}},  // written both ways in the manual
      {"エクスポート", {{"ｴｸｽﾎﾟｰﾄ", "エクスポート"}}},
      {"ﾊﾞｲﾄ数", {{"ﾊﾞｲﾄ数", "バイト数"}}},  // typed half width, written full width
      {"ｺﾞｼｯｸ", {{"ｺﾞｼｯｸ", "ゴシック"}}},
      {"鳴らす", {{"鳴らす"}}},
      {"設定", {{"設定"}}},
      {"保存", {{"保存"}}},
      {"ｱﾌﾟﾘｹｰｼｮﾝ登録移動", {{"ｱﾌﾟﾘｹｰｼｮﾝ登録移動"}}},  // long: seven pairs in a row
      {"ﾄﾞﾗｯｸﾞ&ﾄﾞﾛｯﾌﾟ", {{"ﾄﾞﾗｯｸﾞ&ﾄﾞﾛｯﾌﾟ"}}},          // &amp; in the pages
      {"ｷｰの", {{"ｷｰの"}}},
      {"ｱﾗｰﾑ 保存", {{"ｱﾗｰﾑ", "アラーム"}, {"保存"}}},  // every word
      {"\"時報\" 鳴らす*", {{"時報"}, {"鳴らす"}}},     // quotes and * as in Qt's queries
      {"色", {{"色"}}},                                 // one character
      {"索引を作る", {{"索引を作る"}}},                 // in no page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    auto holds = [&](const QString& text, const std::vector<const char*>& forms) {
      return std::any_of(forms.begin(), forms.end(),
                         [&](const char* form) { return text.contains(QString::fromUtf8(form)); });
    };
    QSet<QString> expected;
    QSet<QString> inHeadings;
    for (auto page = pages.cbegin(); page != pages.cend(); ++page) {
      const bool all =
          std::all_of(c.words.begin(), c.words.end(), [&](const auto& forms) { return holds(page->text, forms); });
      if (!all) continue;
      expected << page.key();
      if (std::any_of(c.words.begin(), c.words.end(), [&](const auto& forms) { return holds(page->headings, forms); }))
        inHeadings << page.key();
    }
    if (std::string(c.typed) != "索引を作る") EXPECT_FALSE(expected.isEmpty());  // else the case proves nothing

    const QStringList found = SearchAsTheUserDoes(window, QString::fromUtf8(c.typed));
    EXPECT_EQ(found.size(), QSet<QString>(found.begin(), found.end()).size()) << Listed(found);
    EXPECT_EQ(Sorted(found), Sorted(expected.values()));
    // Pages with a word in a heading come first.
    for (qsizetype i = 0; i < found.size(); ++i)
      EXPECT_EQ(inHeadings.contains(found[i]), i < inHeadings.size()) << Listed(found);
  }
  // 移動 as the manual's keyword index has it on one page, in the text on many.
  EXPECT_GE(SearchAsTheUserDoes(window, QString::fromUtf8("移動")).size(), 9);

  // A page found opens on a click.
  window->tabs->setCurrentIndex(vesk::help::HelpWindow::kSearchTab);
  ASSERT_FALSE(SearchAsTheUserDoes(window, QString::fromUtf8("時報")).isEmpty());
  QListWidgetItem* first = window->ngramResults->item(0);
  EXPECT_EQ(first->text(), QString::fromUtf8("ｱﾗｰﾑと時報"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  QTest::mouseClick(window->ngramResults->viewport(), Qt::LeftButton, {},
                    window->ngramResults->visualItemRect(first).center());
  EXPECT_TRUE(window->page->source().toString().endsWith("/alarm.html"))
      << window->page->source().toString().toStdString();
  // Return opens it too, and on the page shown adds no second step to the
  // history.
  const int steps = window->page->backwardHistoryCount();
  window->ngramResults->setCurrentItem(first);
  QTest::keyClick(window->ngramResults, Qt::Key_Return);
  EXPECT_EQ(window->page->backwardHistoryCount(), steps);
  window->page->backward();
  EXPECT_FALSE(window->page->source().toString().endsWith("/alarm.html"));
  QTest::keyClick(window->ngramResults, Qt::Key_Return);
  EXPECT_TRUE(window->page->source().toString().endsWith("/alarm.html"));
}

// Queries without Japanese go to Qt Help's full-text index, which finds
// words by their start, in either manual.
TEST_F(HelpTest, ASearchWithoutJapaneseFindsWordsByTheirStart) {
  struct Case {
    const char* language;
    const char* typed;
    const char* word;  // what each page found holds a word starting with
  };
  const Case cases[] = {
      {vesk::help::kEnglish, "alarm", "alarm"},  // also "alarms"
      {vesk::help::kEnglish, "backup", "backup"},
      {vesk::help::kEnglish, "folder", "folder"},
      {vesk::help::kEnglish, "vesk-reg", "vesk-reg"},  // a hyphen is no operator
      {vesk::help::kEnglish, "Wayland", "wayland"},
      {vesk::help::kJapanese, "vesk-reg", "vesk-reg"},
      {vesk::help::kJapanese, "GetFileIconError", "getfileiconerror"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.typed);
    vesk::help::HelpWindow* window = OpenManual(c.language);
    ASSERT_NE(window, nullptr);
    // A second reindex here would cancel the window's own, whose end would
    // then be taken for the end of this one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->searchIndexReady(); }, 20000));
    const QString folder = QString(VESK_HELP_SOURCES) + (c.language == vesk::help::kEnglish ? "/en" : "");
    const QRegularExpression wordStart("(?<![\\p{L}\\p{N}])" + QRegularExpression::escape(c.word),
                                       QRegularExpression::CaseInsensitiveOption);
    QSet<QString> expected;
    const QMap<QString, SourcePage> pages = SourcePages(folder);
    for (auto page = pages.cbegin(); page != pages.cend(); ++page)
      if (page->text.contains(wordStart)) expected << page.key();
    EXPECT_FALSE(expected.isEmpty());

    const QStringList found = SearchAsTheUserDoes(window, c.typed);
    EXPECT_TRUE(window->ngramResults->isHidden());
    EXPECT_EQ(Sorted(found), Sorted(expected.values()));
  }
}

TEST_F(HelpTest, ThePageViewFollowsNoLinkOutsideTheHelpFile) {
  vesk::help::HelpWindow* window = OpenManual();
  ASSERT_NE(window, nullptr);
  const QUrl shown = window->page->source();
  window->page->setSource(QUrl::fromLocalFile("/etc/passwd"));
  EXPECT_EQ(window->page->source(), shown);
  EXPECT_FALSE(window->page->loadResource(QTextDocument::HtmlResource, QUrl::fromLocalFile("/etc/passwd")).isValid());
}

// Files that are not the manual: said once, no window, nothing else breaks.
TEST_F(HelpTest, AMissingDamagedOrHugeHelpFileIsReportedAndOpensNothing) {
  const std::string garbage = (cache_ / "Garbage.qch").string();
  std::ofstream(garbage) << std::string(4096, 'x');
  const std::string truncated = (cache_ / "Truncated.qch").string();
  {
    std::ifstream manual(kManual.toStdString(), std::ios::binary);
    std::string head(8192, '\0');
    manual.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(truncated, std::ios::binary) << head;
  }
  const std::string huge = (cache_ / "Huge.qch").string();
  std::filesystem::copy_file(kManual.toStdString(), huge);
  std::filesystem::resize_file(huge, vesk::help::kMaxHelpFileBytes + 1);  // sparse: costs no disk
  const std::string folder = (cache_ / "Folder.qch").string();
  std::filesystem::create_directory(folder);

  for (const std::string& file : {(cache_ / "Missing.qch").string(), garbage, truncated, huge, folder}) {
    messages_.clear();
    EXPECT_FALSE(help_.ShowKeywordIndex(QString::fromStdString(file), QString())) << file;
    EXPECT_EQ(vesk::help::Window(), nullptr) << file;
    ASSERT_EQ(messages_.size(), 1) << file;
    EXPECT_TRUE(messages_[0].contains(QString::fromStdString(file))) << messages_[0].toStdString();
  }
  // The manual itself still opens afterwards.
  EXPECT_NE(OpenManual(), nullptr);
}

TEST_F(HelpTest, ADamagedCollectionInTheCacheIsMadeAfresh) {
  const QString collection = vesk::help::CollectionFileFor(kManual);
  EXPECT_TRUE(collection.startsWith(QString::fromStdString(cache_.path().string()) + "/vesk/help/"));
  std::filesystem::create_directories(std::filesystem::path(collection.toStdString()).parent_path());
  std::ofstream(collection.toStdString()) << std::string(10000, '\x5a');
  vesk::help::HelpWindow* window = OpenManual();
  ASSERT_NE(window, nullptr);
  EXPECT_GT(window->engine()->indexModel()->rowCount(), 0);
  EXPECT_TRUE(messages_.isEmpty());
}

}  // namespace
