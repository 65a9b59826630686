// VeskMove's real window offscreen: start-up on a private key tree, the page
// views and their selection, the operations from its buttons, and the link
// value at closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>

#include "common/frm_loading.h"
#include "move/frm_move.h"
#include "move/move_program.h"
#include "platform/controls/picture_box.h"
#include "platform/controls/ribbon_button.h"
#include "platform/registry/registry.h"
#include "platform/system/message_box.h"
#include "settings/debug_log.h"
#include "settings/launcher_entries.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"
#include "settings/value_io.h"
#include "tests/gui/fresh_start.h"
#include "tests/support/store_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vesk;
using testsupport::IconFile;

// Drives the move window with real clicks and checks three places that must agree after each
// operation: the form's own entry table, the pictures in its two page views, and the key tree read
// back separately. A test first stores entries, then creates the form, whose loading reads them,
// and then selects cells and presses the operation buttons. Message boxes and questions go to
// handlers that record them, and a timer notes the texts of the loading screens. An entry's number
// follows from page and cell as (page - 1) * 10 + cell, with both counted from 1. The form also
// keeps a change mark, which decides the link value it leaves at closing.
struct Question {
  QString text;
  QString title;
  vesk::system::MessageIcon icon;
};

class MoveTest : public testing::Test {
 protected:
  testsupport::PrivateRegistry store_;
  std::vector<QString> messages_;
  std::vector<Question> questions_;
  // What the question handler answers: true agrees, false cancels.
  bool answer_ = true;
  QStringList screens_;  // what the loading screens said
  QTimer screenWatcher_;

  void SetUp() override {
    testsupport::FreshStart(store_.dir());
    vesk::system::SetMessageBoxHandler(
        [this](const QString& text, const QString&, vesk::system::MessageIcon) { messages_.push_back(text); });
    // The answer is read when the question comes, so a test can change answer_ between two clicks
    // on the same form.
    vesk::system::SetQuestionHandler([this](const QString& text, const QString& title, vesk::system::MessageIcon icon) {
      questions_.push_back({text, title, icon});
      return answer_;
    });
    // The loading screens are modal, so the test cannot look at them itself; this timer fires
    // inside their event loop. A text equal to the last one noted is skipped, so a screen seen on
    // several ticks is listed once.
    screenWatcher_.setInterval(5);
    QObject::connect(&screenWatcher_, &QTimer::timeout, [this] {
      if (auto* screen = qobject_cast<frmLoading*>(QApplication::activeModalWidget()))
        if (screens_.isEmpty() || screens_.back() != screen->lblMsg->text()) screens_ << screen->lblMsg->text();
    });
    // Must be running before StartMove, because the screens come and go within it.
    screenWatcher_.start();
  }
  void TearDown() override {
    // Both handlers point to this fixture and must not outlive it.
    vesk::system::SetMessageBoxHandler(nullptr);
    vesk::system::SetQuestionHandler(nullptr);
  }

  // The window as the program makes it, off the session bus.
  std::unique_ptr<frmMove> StartMove() const {
    // No bus listens at this address, so the connection fails and the tests neither need nor
    // disturb a session bus.
    auto form = std::make_unique<frmMove>(store_.dir().string(),
                                          QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "no-bus"));
    // Loading comes before showing, so the form is already filled when it first appears.
    form->Form_Load();
    form->show();
    return form;
  }

  // Entries stored before the utility starts, as the bar left them.
  static void StoreEntries(const std::vector<std::pair<int, LauncherEntry>>& entries, std::int16_t pages = 9) {
    testsupport::StoreEntries(entries, "ButtonNum", pages);
  }

  // Opens the key tree afresh instead of asking the form, so it tells what was really written. An
  // empty title is how the tests recognise a cleared entry.
  static std::string StoredTitle(int n) {
    const KeyTree tree = testsupport::OpenTree();
    vesk::registry::Handle key = vesk::registry::kNoHandle;
    vesk::registry::OpenKey(tree.AppKey(), EntryKeyName(n), vesk::registry::Access::Read, &key);
    std::string title;
    ReadText(key, "Title", &title);
    vesk::registry::CloseKey(key);
    return title;
  }
};

// The middle of cell k's icon area, in the view's pixels.
QPoint CellMiddle(int k) {
  // Cells run down the left column from 1 to 5, then down the right one from 6 to 10, 44 pixels
  // apart. Cell 7 gives column 1 and row (7 - 1) % 5 = 1, so its middle is (66, 66).
  const int column = k <= 5 ? 0 : 1;
  const int row = (k - 1) % 5;
  return {44 * column + 22, 44 * row + 22};
}

// Reads the control's picture, not the screen, so a highlight lying over a view does not hide the
// view's own pixels.
QColor PixelAt(vesk::controls::PictureBox* picture, QPoint at) { return picture->image().pixelColor(at); }

void Click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  QTest::mouseClick(widget, button, Qt::NoModifier, at);
}

TEST(MoveStartTest, OnlyTheArgumentDDEStartsTheUtilityAnythingElseIsTold) {
  struct Told {
    QString text, title;
    vesk::system::MessageIcon icon;
  };
  std::vector<Told> told;
  // This test runs without the fixture, so it sets its own handler and removes it at the end; the
  // handler refers to the local list.
  vesk::system::SetMessageBoxHandler([&](const QString& text, const QString& title, vesk::system::MessageIcon icon) {
    told.push_back({text, title, icon});
  });
  // The match is exact: a different case, a trailing blank, no argument at all, or a second
  // argument after a correct one each refuse the start.
  const struct {
    std::vector<std::string> arguments;
    bool starts;
  } cases[] = {{{"DDE"}, true}, {{"dde"}, false}, {{"DDE "}, false}, {{}, false}, {{"DDE", "x"}, false}};
  for (const auto& c : cases) {
    told.clear();
    // The program's name takes the first place as in a real argv, so the single argument DDE makes
    // a count of 2.
    std::vector<std::string> words{"VeskMove"};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must not change or grow from here until
    // the call is over.
    for (auto& word : words) argv.push_back(word.data());
    std::string shown;
    for (const auto& argument : c.arguments) shown += "[" + argument + "]";
    SCOPED_TRACE("arguments " + shown);
    EXPECT_EQ(StartedByTheBar(static_cast<int>(argv.size()), argv.data()), c.starts);
    if (c.starts) {
      EXPECT_TRUE(told.empty());
    } else {
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told[0].text, QString::fromUtf8("このﾌﾟﾛｸﾞﾗﾑはVeskのｱﾌﾟﾘｹｰｼｮﾝ登録移動ｺﾏﾝﾄﾞで起動して下さい。"));
      EXPECT_EQ(told[0].title, "VeskMove");
      EXPECT_EQ(told[0].icon, vesk::system::MessageIcon::None);
    }
  }
  vesk::system::SetMessageBoxHandler(nullptr);
}

TEST_F(MoveTest, FirstStartWritesTheEntriesThenLoadsAndShowsPagesOneAndTwo) {
  auto form = StartMove();
  // The private key tree starts out empty, so the entries are written first and loaded afterwards,
  // each behind its own screen text.
  EXPECT_EQ(screens_,
            (QStringList{QString::fromUtf8("初期設定をしています..."), QString::fromUtf8("ﾛｰﾃﾞｨﾝｸﾞしています...")}));
  // The notice about the missing bus is not due yet: it comes once events are processed, which
  // this test has not done.
  EXPECT_TRUE(messages_.empty());
  testsupport::ExpectFirstStartTree();

  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("ｱﾌﾟﾘｹｰｼｮﾝ登録移動"));
  EXPECT_EQ(form->size(), QSize(342, 309));
  EXPECT_EQ(form->picFrom->geometry(), QRect(8, 8, 88, 220));
  EXPECT_EQ(form->picTo->geometry(), QRect(144, 8, 88, 220));
  EXPECT_EQ(form->cmdClose->geometry(), QRect(248, 280, 89, 25));
  EXPECT_EQ(form->fraMode->title(), QString::fromUtf8("対象"));
  EXPECT_EQ(form->cmdExchange->text(), QString::fromUtf8("入替(&E)"));
  EXPECT_TRUE(form->rbnPageFrom[1]->value());
  EXPECT_TRUE(form->rbnPageTo[2]->value());
  EXPECT_TRUE(form->optMode[0]->isChecked());
  EXPECT_TRUE(form->picOneFrom->isVisible());
  EXPECT_TRUE(form->picOneTo->isVisible());
  EXPECT_EQ(form->picOneFrom->pos(), QPoint(0, 0));
  EXPECT_EQ(form->MoveState.FromIndex, 1);
  // The right side starts on page 2, cell 1: (2 - 1) * 10 + 1 = 11.
  EXPECT_EQ(form->MoveState.ToIndex, 11);
  EXPECT_EQ(form->MoveState.EntriesChanged, 0);
  EXPECT_EQ(form->lblLink->text(), "0");
  EXPECT_FALSE(form->lblLink->isVisible());
  // The value offered over the link has to match the label's text.
  EXPECT_EQ(form->linkSource().Item("lblLink"), "0");
  EXPECT_EQ(form->HelpFileName.toStdString(), store_.dir().string() + "/Vesk.qch");
}

TEST_F(MoveTest, PagesAboveTheNumberInUseAreGreyOnBothSelectors) {
  // With 3 pages, for example, buttons 1 to 3 are enabled in light grey and the ones from 4 on are
  // disabled in dark grey, on both sides.
  for (const std::int16_t pages : {9, 3, 15}) {
    SCOPED_TRACE(pages);
    StoreEntries({}, pages);
    auto form = StartMove();
    for (int p = 1; p <= kPageCount; ++p) {
      for (auto* button : {form->rbnPageFrom[p], form->rbnPageTo[p]}) {
        EXPECT_EQ(button->isEnabled(), p <= pages) << p;
        EXPECT_EQ(button->backColor(), p <= pages ? QColor(0xC0, 0xC0, 0xC0) : QColor(0x80, 0x80, 0x80)) << p;
      }
    }
    form.reset();
  }
}

TEST_F(MoveTest, ViewsShowTheEntriesOfTheirPagesAndEmptyCellsStayBare) {
  const std::string red = IconFile(store_.dir(), "red.png", Qt::red);
  const std::string blue = IconFile(store_.dir(), "blue.png", Qt::blue);
  // Four cases: entry 3 has a usable picture, entry 4 names a file that does not exist, entry 5
  // asks for icon 4 of a file with a single picture, and entry 18 lies on page 2 as cell 8.
  StoreEntries({{3, {"Three", "", "", red, 0}},
                {4, {"Missing", "", "", (store_.dir() / "gone.png").string(), 0}},
                {5, {"No such icon", "", "", red, 4}},
                {18, {"Eighteen", "", "", blue, 0}}});
  auto form = StartMove();
  // The grey of a bare cell, which is also what an entry without a loadable icon shows.
  const QColor face(0xC0, 0xC0, 0xC0);
  EXPECT_EQ(PixelAt(form->picFrom, CellMiddle(3)), QColor(Qt::red));
  EXPECT_EQ(PixelAt(form->picFrom, CellMiddle(4)), face);
  EXPECT_EQ(PixelAt(form->picFrom, CellMiddle(5)), face);
  EXPECT_EQ(PixelAt(form->picTo, CellMiddle(8)), QColor(Qt::blue));
  EXPECT_EQ(PixelAt(form->picTo, CellMiddle(1)), face);
  // Icons that cannot be loaded are passed over quietly, with neither a box nor a line in the log.
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(DebugLogText(), "");

  // The same page on both sides shows the same entries.
  form->rbnPageTo[1]->click();
  EXPECT_EQ(form->picTo->image(), form->picFrom->image());
}

TEST_F(MoveTest, PressesOnACellSelectItWithAnyButton) {
  const std::string red = IconFile(store_.dir(), "red.png", Qt::red);
  // Both entries lie in cell 7, on page 1 and on page 5, so changing the page later keeps a
  // picture under the highlight.
  StoreEntries({{7, {"Seven", "", "", red, 0}}, {47, {"Forty-seven", "", "", red, 0}}});
  auto form = StartMove();

  Click(form->picFrom, CellMiddle(7), Qt::RightButton);
  EXPECT_EQ(form->MoveState.FromSlot, 7);
  EXPECT_EQ(form->MoveState.FromIndex, 7);
  // Cell 7 is in the second column and second row, so the highlight's corner is at (44, 44).
  EXPECT_EQ(form->picOneFrom->pos(), QPoint(44, 44));
  // The highlight draws the entry's icon itself, at coordinates counted from its own corner.
  EXPECT_EQ(PixelAt(form->picOneFrom, {22, 22}), QColor(Qt::red));

  Click(form->picTo, CellMiddle(10), Qt::MiddleButton);
  EXPECT_EQ(form->MoveState.ToSlot, 10);
  // Page 2, cell 10: 10 + 10 = 20. Row 4 puts the highlight at 4 * 44 = 176.
  EXPECT_EQ(form->MoveState.ToIndex, 20);
  EXPECT_EQ(form->picOneTo->pos(), QPoint(44, 176));

  // The rim of a cell and the gap between the columns select nothing.
  for (const QPoint beside : {QPoint(2, 60), QPoint(44, 22), QPoint(22, 87)}) {
    // Cell 2 covers x 0 to 43 and y 44 to 87, so (2, 60) is on its left rim and (22, 87) on its
    // lower one; (44, 22) is where the second column begins.
    Click(form->picFrom, beside);
    EXPECT_EQ(form->MoveState.FromSlot, 7);
    EXPECT_EQ(form->picOneFrom->pos(), QPoint(44, 44));
  }

  // Another page keeps the cell: page 5, cell 7 is entry 47.
  form->rbnPageFrom[5]->click();
  EXPECT_EQ(form->MoveState.FromPage, 5);
  EXPECT_EQ(form->MoveState.FromIndex, 47);
  EXPECT_FALSE(form->rbnPageFrom[1]->value());
  EXPECT_TRUE(form->rbnPageFrom[5]->value());
  EXPECT_EQ(form->picOneFrom->pos(), QPoint(44, 44));
  EXPECT_EQ(PixelAt(form->picOneFrom, {22, 22}), QColor(Qt::red));
  EXPECT_EQ(PixelAt(form->picFrom, CellMiddle(7)), QColor(Qt::red));
}

TEST_F(MoveTest, PageModeHidesTheHighlightsAndClicksStillSelect) {
  StoreEntries({});
  auto form = StartMove();
  Click(form->optMode[1], {5, 5});
  EXPECT_TRUE(form->optMode[1]->isChecked());
  EXPECT_FALSE(form->picOneFrom->isVisible());
  EXPECT_FALSE(form->picOneTo->isVisible());
  Click(form->picTo, CellMiddle(4));
  // The highlight is hidden, but the selection still moves: page 2, cell 4 is entry 14.
  EXPECT_EQ(form->MoveState.ToIndex, 14);
  Click(form->optMode[0], {5, 5});
  EXPECT_TRUE(form->picOneTo->isVisible());
  // On its return the highlight stands at the cell chosen while it was hidden, row 3 at 3 * 44 =
  // 132.
  EXPECT_EQ(form->picOneTo->pos(), QPoint(0, 132));
}

TEST_F(MoveTest, OperationsFromTheButtonsChangeTheViewsAndTheKeyTree) {
  const std::string red = IconFile(store_.dir(), "red.png", Qt::red);
  // Entry 3 is cell 3 of page 1, and entry 21 is cell 1 of page 3, which the page exchange further
  // down uses.
  StoreEntries({{3, {"Three", "cmd3", "", red, 0}}, {21, {"Twenty-one", "", "", red, 0}}});
  auto form = StartMove();
  const QColor face(0xC0, 0xC0, 0xC0);

  // Icon mode, page 1 cell 3 to page 2 cell 8.
  Click(form->picFrom, CellMiddle(3));
  Click(form->picTo, CellMiddle(8));
  Click(form->cmdMove, {5, 5});
  // Page 2, cell 8 is entry 18. The source must be emptied in the store as well, or the move would
  // be a copy.
  EXPECT_EQ(StoredTitle(18), "Three");
  EXPECT_EQ(StoredTitle(3), "");
  EXPECT_EQ(form->entries().entry(18).Command, "cmd3");
  EXPECT_EQ(PixelAt(form->picFrom, CellMiddle(3)), face);
  // The highlight covers the view with a picture of its own, so both have to be redrawn after an
  // operation.
  EXPECT_EQ(PixelAt(form->picOneFrom, {22, 22}), face);
  EXPECT_EQ(PixelAt(form->picTo, CellMiddle(8)), QColor(Qt::red));
  EXPECT_EQ(PixelAt(form->picOneTo, {22, 22}), QColor(Qt::red));
  EXPECT_EQ(form->MoveState.EntriesChanged, 1);
  EXPECT_TRUE(questions_.empty());

  // Page mode, Exchange of page 3 (left) and page 2 (right).
  form->rbnPageFrom[3]->click();
  Click(form->optMode[1], {5, 5});
  Click(form->cmdExchange, {5, 5});
  // Entries change page but keep their cell: cell 1 goes from 21 to 11, and cell 8 from 18 to 28.
  EXPECT_EQ(StoredTitle(11), "Twenty-one");
  EXPECT_EQ(StoredTitle(28), "Three");
  EXPECT_EQ(PixelAt(form->picTo, CellMiddle(1)), QColor(Qt::red));
  EXPECT_EQ(PixelAt(form->picFrom, CellMiddle(8)), QColor(Qt::red));
  EXPECT_TRUE(questions_.empty());
}

TEST_F(MoveTest, ClearingAPageAsksFirstAndCancelChangesNothing) {
  const std::string red = IconFile(store_.dir(), "red.png", Qt::red);
  StoreEntries({{11, {"Eleven", "", "", red, 0}}, {15, {"Fifteen", "", "", red, 0}}});
  auto form = StartMove();
  Click(form->optMode[1], {5, 5});
  // Plays the user who cancels.
  answer_ = false;
  Click(form->cmdClear, {5, 5});
  // Stops the test here if no question came, as the next lines read the first element.
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0].text, QString::fromUtf8("右側のページの登録内容は全てｸﾘｱされます。\r\nよろしいですか？"));
  EXPECT_EQ(questions_[0].title, "VeskMove");
  EXPECT_EQ(questions_[0].icon, vesk::system::MessageIcon::None);
  EXPECT_EQ(StoredTitle(11), "Eleven");
  // A cancelled operation must not count as a change, or closing would report one to the bar.
  EXPECT_EQ(form->MoveState.EntriesChanged, 0);

  answer_ = true;
  Click(form->cmdClear, {5, 5});
  // Entries 11 and 15 are both on page 2, the right side's page at start, so the whole page is
  // cleared and not just the selected cell.
  EXPECT_EQ(StoredTitle(11), "");
  EXPECT_EQ(StoredTitle(15), "");
  EXPECT_EQ(PixelAt(form->picTo, CellMiddle(1)), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(form->MoveState.EntriesChanged, 1);

  // In icon mode it clears the right selection without asking.
  ASSERT_EQ(form->entries().Store(12, {"Twelve", "", "", red, 0}), vesk::registry::kSuccess);
  Click(form->optMode[0], {5, 5});
  Click(form->picTo, CellMiddle(2));
  Click(form->cmdClear, {5, 5});
  // Still the two questions from page mode: this click added none.
  EXPECT_EQ(questions_.size(), 2u);
  // The form's table and the key tree are checked separately, since clearing has to reach both.
  EXPECT_EQ(form->entries().entry(12), LauncherEntry{});
  EXPECT_EQ(StoredTitle(12), "");
}

// Another program holding the store: the operation stores nothing, says so
// within about a second, and the views go on showing what the store holds.
TEST_F(MoveTest, AnOperationTheStoreRefusesStoresNothingAndIsSaidSo) {
  const std::string red = IconFile(store_.dir(), "red.png", Qt::red);
  StoreEntries({{3, {"Three", "cmd3", "", red, 0}}});
  auto form = StartMove();
  // Lets the notice about the missing bus arrive now, so that after clearing the list only the
  // refusal can be in it.
  QApplication::processEvents();
  messages_.clear();
  // The wait setting is not tied to this form, so it is put back below before other tests run.
  vesk::registry::SetBusyWait(vesk::registry::kInteractiveBusyWaitMs);
  {
    // Holds the store's write lock until the end of this block; the checks after it read the store
    // with the lock released.
    testsupport::WriteLockHolder other(store_.dir() / "user.db");
    Click(form->picFrom, CellMiddle(3));
    Click(form->picTo, CellMiddle(8));
    // The clock starts after the two selections, so the limit applies to the refused move alone.
    const auto start = std::chrono::steady_clock::now();
    Click(form->cmdMove, {5, 5});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
  }
  vesk::registry::SetBusyWait(vesk::registry::kDefaultBusyWaitMs);
  EXPECT_EQ(messages_, std::vector<QString>{QString::fromUtf8("ﾚｼﾞｽﾄﾘのｱｸｾｽに失敗しました。")});
  EXPECT_EQ(StoredTitle(3), "Three");
  EXPECT_EQ(StoredTitle(18), "");
  // The form's table must not run ahead of the store: a refused move leaves the entry in place in
  // memory too.
  EXPECT_EQ(form->entries().entry(3).Title, "Three");
  EXPECT_EQ(PixelAt(form->picFrom, CellMiddle(3)), QColor(Qt::red));
  EXPECT_EQ(form->MoveState.EntriesChanged, 0);
}

TEST_F(MoveTest, ClosingRaisesTheLinkValueOnceAndOnlyAfterAChange) {
  StoreEntries({});
  {
    auto form = StartMove();
    // Off the bus the link serves nobody, and the window says so once it stands.
    QApplication::processEvents();
    EXPECT_EQ(messages_, std::vector<QString>{QString::fromUtf8(
                             "Veskに変更を知らせることができません。ここでの変更はVeskを再起動するまで反映されません。")});
    // Nothing was changed in this run, so the value stays at 0 and the bar has no reason to
    // reload.
    form->cmdClose->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->lblLink->text(), "0");
    EXPECT_EQ(form->linkSource().Item("lblLink"), "0");
  }
  // Both ways out, the window's own close and the button, have to raise the value.
  for (const bool byCloseBox : {false, true}) {
    SCOPED_TRACE(byCloseBox);
    auto form = StartMove();
    form->cmdCopy->click();
    // A second operation after the copy: the value still ends at 1, as it marks that something
    // changed and does not count how often.
    form->cmdExchange->click();
    if (byCloseBox) {
      form->close();
    } else {
      form->cmdClose->click();
    }
    EXPECT_EQ(form->lblLink->text(), "1");
    EXPECT_EQ(form->linkSource().Item("lblLink"), "1");
    form.reset();
  }
}

}  // namespace
