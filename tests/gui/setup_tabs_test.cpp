// The settings dialog's tabs "ｱｲｺﾝ" and "ﾍﾟｰｼﾞ" on real widgets: the page
// count slider, the title list, the transparency notice, stored values the
// controls refuse, and what an update does to the bar.
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "platform/controls/ribbon_button.h"
#include "platform/system/twips.h"
#include "tests/gui/setup_fixture.h"

namespace {

using namespace setuptest;

// Works the icon and page tabs and checks three places that can disagree: the dialog's controls,
// the stored values and the running bar. The helpers act as a user would, dragging the slider or
// registering a title. Such changes are only pending until the update or OK button saves and
// applies them, and cancel drops them. Tests that store values first restart the bar so that it
// reads them.
const QString kTransparencyNotice = QString::fromUtf8("この設定は、次回Veskを起動時に有効になります。");

// A drag of the slider's handle that ends at `value`.
void DragSlider(QSlider* slider, int value) {
  // Pressing and releasing make the slider emit the same signals as a mouse drag does; setting its
  // value alone would emit neither.
  slider->setSliderDown(true);
  slider->setSliderPosition(value);
  slider->setSliderDown(false);
}

QStringList Lines(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

// Pages count from 1 and list rows from 0. The row is selected first because selecting a line puts
// its title into the box and would replace the new text. The title is only pending until an
// update.
void SetTitle(frmSetup& dialog, int page, const QString& title) {
  dialog.tabPage->lstTitle->setCurrentRow(page - 1);
  dialog.tabPage->txtTitle->setText(title);
  Click(dialog.tabPage->cmdRegist);
}

TEST_F(SetupTest, TheSliderSnapsToMultiplesOfThreeAndTheListFollows) {
  auto dialog = Open();
  EXPECT_EQ(dialog->tabPage->sldButtonNum->value(), 9);
  EXPECT_EQ(dialog->tabPage->lblButtonNum[1]->text(), "9");
  EXPECT_EQ(dialog->tabPage->lstTitle->count(), 9);
  // Each target goes to the nearest multiple of three: 4 is nearer to 3, 5 is nearer to 6. From 9
  // the counts run 3, 6, 15, 9, 12, so the list both shrinks and grows.
  const std::pair<int, int> drags[] = {{4, 3}, {5, 6}, {14, 15}, {8, 9}, {11, 12}};
  for (const auto& [to, snapped] : drags) {
    DragSlider(dialog->tabPage->sldButtonNum, to);
    EXPECT_EQ(dialog->tabPage->sldButtonNum->value(), snapped) << to;
    EXPECT_EQ(dialog->tabPage->lblButtonNum[1]->text(), QString::number(snapped)) << to;
    EXPECT_EQ(dialog->tabPage->lstTitle->count(), snapped) << to;
    // Whatever the new length, the first line is selected again afterwards.
    EXPECT_EQ(dialog->tabPage->lstTitle->currentRow(), 0) << to;
  }
}

TEST_F(SetupTest, TitlesOfPagesBeyondTheCountSurviveAnUpdate) {
  for (int n = 10; n <= 15; ++n)
    StoreText("Page", ("Title" + std::to_string(n)).c_str(), "page " + std::to_string(n));
  StartBar();
  auto dialog = Open();
  // The titles of pages 10 to 15 are loaded but not listed, so an update that saved just the
  // visible lines could lose them.
  EXPECT_EQ(dialog->tabPage->lstTitle->count(), 9);
  SetTitle(*dialog, 2, "two");
  dialog->cmdRenewal->click();
  for (int n = 10; n <= 15; ++n)
    EXPECT_EQ(StoredText("Page", ("Title" + std::to_string(n)).c_str()), "page " + std::to_string(n)) << n;
  EXPECT_EQ(StoredText("Page", "Title2"), "two");

  // Index 8 is the line of page 9. It never had a title, while the lines after it show titles the
  // dialog kept although they were hidden.
  DragSlider(dialog->tabPage->sldButtonNum, 12);
  EXPECT_EQ(Lines(dialog->tabPage->lstTitle).mid(8), (QStringList{QString::fromUtf8("9:(なし)"), "10:page 10", "11:page 11",
                                                        "12:page 12"}));
  // The registered title survives the rebuilding of the list.
  EXPECT_EQ(Lines(dialog->tabPage->lstTitle)[1], "2:two");
}

TEST_F(SetupTest, AnEmptyTitleReadsNashiAndIsStoredEmpty) {
  StoreText("Page", "Title3", "old");
  StartBar();
  auto dialog = Open();
  EXPECT_EQ(dialog->tabPage->lstTitle->item(2)->text(), "3:old");
  ClickLine(dialog->tabPage->lstTitle, 2);
  EXPECT_EQ(dialog->tabPage->txtTitle->text(), "old");
  dialog->tabPage->txtTitle->clear();
  Click(dialog->tabPage->cmdRegist);
  // The placeholder belongs to the list's display only; it must not get into the box or the key
  // tree.
  EXPECT_EQ(dialog->tabPage->lstTitle->item(2)->text(), QString::fromUtf8("3:(なし)"));
  dialog->cmdRenewal->click();
  // The value is overwritten with an empty text, not removed.
  EXPECT_EQ(StoredText("Page", "Title3"), "");
  // The record's titles are indexed by page number, so page 3 is Title[3], while its list row is
  // 2.
  EXPECT_EQ(bar_->settings().record().Page.Title[3], "");
}

TEST_F(SetupTest, CancelAfterEditingTitlesShowsTheStoredTitlesNextTime) {
  StoreText("Page", "Title1", "stored");
  StartBar();
  {
    auto dialog = Open();
    SetTitle(*dialog, 1, "edited");
    SetTitle(*dialog, 5, "five");
    // The edit is held in the dialog's pending titles, which are indexed by page number as well.
    EXPECT_EQ(dialog->tabPage->PendingPageTitle[1], "edited");
    dialog->cmdCancel->click();
  }
  auto dialog = Open();
  EXPECT_EQ(dialog->tabPage->lstTitle->item(0)->text(), "1:stored");
  EXPECT_EQ(dialog->tabPage->lstTitle->item(4)->text(), QString::fromUtf8("5:(なし)"));
  // A newly opened dialog has its first line selected and that line's title in the box.
  EXPECT_EQ(dialog->tabPage->txtTitle->text(), "stored");
  EXPECT_EQ(StoredText("Page", "Title1"), "stored");
  EXPECT_FALSE(StoredText("Page", "Title5"));
}

TEST_F(SetupTest, TheTransparencyNoticeComesOnlyWhenTheChoiceDiffersFromTheSetting) {
  auto dialog = Open();  // transparency is on by default
  // Option 1 stands for the default, so choosing it again changes nothing and gives no notice.
  Click(dialog->tabIcon->optIconTransparent[1]);
  EXPECT_TRUE(messages_.empty());
  Click(dialog->tabIcon->optIconTransparent[0]);
  EXPECT_EQ(messages_, std::vector<QString>{kTransparencyNotice});
  // The choice is compared with the setting in force, not with the previous choice: going back to
  // option 1 adds no second notice.
  Click(dialog->tabIcon->optIconTransparent[1]);
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(dialog->tabIcon->optIconTransparent[1]->isChecked());
}

TEST_F(SetupTest, StoredValuesTheControlsRefuseLeaveAsMade) {
  // None of these four numbers suits its control. Each must leave the control in its initial state
  // without keeping the rest from loading.
  StoreNumber("Launch", "ButtonStyle", 5);
  StoreNumber("Page", "ButtonStyle", -1);
  StoreNumber("Page", "HelpTips", 2);
  StoreNumber("Page", "ButtonNum", 70);
  StartBar();
  {
    auto dialog = Open();
    EXPECT_TRUE(dialog->tabIcon->optLaunchButton[0]->isChecked());
    EXPECT_TRUE(dialog->tabPage->optPageButton[0]->isChecked());
    EXPECT_FALSE(dialog->tabPage->chkTips[1]->isChecked());
    EXPECT_TRUE(dialog->tabIcon->optIconTransparent[1]->isChecked());  // loaded after the refusal
    // 70 is refused outright; clamping it to the slider's maximum would show 15.
    EXPECT_EQ(dialog->tabPage->sldButtonNum->value(), 9);
    EXPECT_EQ(dialog->tabPage->lstTitle->count(), 9);
  }

  // A count between the slider's steps is snapped.
  StoreNumber("Page", "ButtonNum", 10);
  StartBar();
  auto second = Open();  // the bar that owned the first dialog is gone
  // 10 lies within the slider's range and is rounded to 9, the nearest multiple of three.
  EXPECT_EQ(second->tabPage->sldButtonNum->value(), 9);
  EXPECT_EQ(second->tabPage->lblButtonNum[1]->text(), "9");
  EXPECT_EQ(second->tabPage->lstTitle->count(), 9);
}

TEST_F(SetupTest, UpdateAppliesToTheBarAndKeepsTheCurrentPage) {
  bar_->launcher().rbnPage[3]->click();
  auto dialog = Open();
  DragSlider(dialog->tabPage->sldButtonNum, 15);
  Click(dialog->tabIcon->optLaunchButton[1]);
  Click(dialog->tabPage->optPageButton[2]);
  dialog->cmdRenewal->click();
  // Six more pages at three buttons a row make two rows of 240 twips each.
  EXPECT_EQ(bar_->height(), vesk::system::TwipsToPixels(5860 + 480));  // two more rows of page buttons
  EXPECT_TRUE(bar_->launcher().rbnPage[15]->isVisible());
  // The two style choices must reach separate sets of buttons: the first changes the icons, the
  // second the page buttons.
  EXPECT_EQ(bar_->launcher().rbnIcon[0]->bevelStyle(), vesk::controls::kRibbon3D);
  EXPECT_EQ(bar_->launcher().rbnPage[1]->bevelStyle(), vesk::controls::kRibbonActive);
  EXPECT_EQ(bar_->launcher().CurrentPage, 3);
  // imgRibet[1] is the picture of the shown page's button; the other page buttons have
  // imgRibet[0].
  EXPECT_EQ(bar_->launcher().rbnPage[3]->picture().toImage(), bar_->launcher().imgRibet[1].toImage());
}

// Fewer pages than the one shown: the bar shows the last page left, with
// its button pressed.
TEST_F(SetupTest, FewerPagesThanTheOneShownShowTheLastThatRemains) {
  const std::string red = testsupport::IconFile(store_.dir(), "red.png", Qt::red);
  // A page has ten entries, so page 6 begins with entry 5 × 10 + 1 = 51. Its red icon shows that
  // the bar really draws page 6.
  ASSERT_EQ(bar_->entries().Store(51, {"Fifty-one", "", "", red, 0}), vesk::registry::kSuccess);
  bar_->launcher().rbnPage[12]->click();
  auto dialog = Open();
  DragSlider(dialog->tabPage->sldButtonNum, 6);
  dialog->cmdRenewal->click();
  EXPECT_EQ(bar_->launcher().CurrentPage, 6);
  EXPECT_EQ(bar_->launcher().rbnPage[6]->picture().toImage(), bar_->launcher().imgRibet[1].toImage());
  // The button of the page that was dropped must not stay pressed.
  EXPECT_EQ(bar_->launcher().rbnPage[12]->picture().toImage(), bar_->launcher().imgRibet[0].toImage());
  EXPECT_EQ(testsupport::CentrePixel(bar_->launcher().rbnIcon[0]->picture()), QColor(Qt::red).rgb());
}

TEST_F(SetupTest, StyleChangesThenCancelLeaveTheBarAsItWas) {
  // Read before the dialog opens, so the comparison is with the untouched bar.
  const int style = bar_->launcher().rbnIcon[0]->bevelStyle();
  const int height = bar_->height();
  auto dialog = Open();
  Click(dialog->tabIcon->optLaunchButton[1]);
  DragSlider(dialog->tabPage->sldButtonNum, 3);
  dialog->cmdCancel->click();
  EXPECT_EQ(bar_->launcher().rbnIcon[0]->bevelStyle(), style);
  EXPECT_EQ(bar_->height(), height);
  EXPECT_EQ(bar_->settings().record().Launch.ButtonStyle, 0);
}

// Switching fast page switching on renders every icon once, through the
// loading screen; an update with it already on does not.
TEST_F(SetupTest, FastPageSwitchingSwitchedOnShowsTheLoadingScreenOnce) {
  bar_->alarm().AlarmTime = "07:30";  // set in this session, stored only at the end
  bar_->alarm().AlarmEnabled = 1;
  // Created before the update, so that it sees the loading screen come up.
  LoadingScreenWatcher watcher;
  auto dialog = Open();
  Click(dialog->tabPage->chkPageChangeAccelerate);
  dialog->cmdRenewal->click();
  EXPECT_EQ(watcher.messages(), QStringList{QString::fromUtf8("ﾛｰﾃﾞｨﾝｸﾞしています...")});
  // All 15 possible pages are rendered, ten icons each, although only 9 pages are in use.
  EXPECT_EQ(bar_->launcher().imlIconList.size(), 150u);
  EXPECT_EQ(bar_->settings().record().Page.PageChangeAccelerate, 1);
  EXPECT_EQ(bar_->alarm().AlarmTime, "07:30");
  EXPECT_EQ(bar_->alarm().AlarmEnabled, 1);

  // Both buttons save and apply again. Rendering once more would add a message to the watcher.
  dialog->cmdRenewal->click();
  dialog->cmdOk->click();
  EXPECT_EQ(watcher.messages().size(), 1);
  EXPECT_EQ(bar_->launcher().imlIconList.size(), 150u);
}

}  // namespace
