// The settings dialog on real widgets over a real bar, on a private key tree:
// its frame (tabs, buttons, Esc, update, OK, cancel) and every setting
// going through the controls into the key tree and back.
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <variant>

#include "bar/setup/font_chooser.h"
#include "settings/section_values.h"
#include "settings/settings_input.h"
#include "platform/system/twips.h"
#include "tests/gui/setup_fixture.h"
#include "tests/support/store_fixture.h"

namespace {

using namespace setuptest;
using testsupport::WithModal;
using vesk::system::TwipsToPixelRect;

// Checks the dialog as a whole: its layout, its keys and buttons, what happens when saving fails,
// and the way of each setting from control to key tree and back. The round trip is driven by a
// table whose rows say how to change a setting, how to read it from the dialog and what must then
// be stored. The last test works without the key tree and compares the tabs' output with the
// settings table, so that a setting without a control is noticed.
const QString kRegistryFailure = QString::fromUtf8("ﾚｼﾞｽﾄﾘのｱｸｾｽに失敗しました。");

TEST_F(SetupTest, NineTabsInOrderAndThreeButtons) {
  auto dialog = Open();
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("ﾕｰｻﾞｰ設定"));
  // At 15 twips to a pixel, 6735 / 15 = 449 and 4785 / 15 = 319.
  EXPECT_EQ(dialog->size(), QSize(449, 319));  // 6735 × 4785 twips
  EXPECT_EQ(dialog->font().family(), QString::fromUtf8("ＭＳ Ｐゴシック"));

  const char* captions[] = {"全体", "ｱｲｺﾝ", "ﾍﾟｰｼﾞ", "ﾘｿｰｽ", "ﾒﾓﾘｰ", "日付", "時刻", "ｱﾗｰﾑ", "Windows終了"};
  ASSERT_EQ(dialog->tabUserSetup->count(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(dialog->tabUserSetup->tabText(i), QString::fromUtf8(captions[i])) << i;
  EXPECT_EQ(dialog->tabUserSetup->currentIndex(), 0);
  EXPECT_EQ(dialog->tabUserSetup->geometry(), TwipsToPixelRect(120, 120, 6495, 3975));

  // The three buttons share top, width and height, so a case gives just the left edge, in twips.
  struct ButtonCase {
    QPushButton* button;
    const char* caption;
    double left;
  };
  // The left edges are 1440 twips apart and a button is 1335 wide, which leaves gaps of 105 twips,
  // or 7 pixels.
  for (const auto& [button, caption, left] : {ButtonCase{dialog->cmdOk, "OK", 2400},
                                              ButtonCase{dialog->cmdCancel, "ｷｬﾝｾﾙ", 3840},
                                              ButtonCase{dialog->cmdRenewal, "更新(&A)", 5280}}) {
    EXPECT_EQ(button->text(), QString::fromUtf8(caption));
    EXPECT_EQ(button->geometry(), TwipsToPixelRect(left, 4200, 1335, 375)) << caption;
    // A default button would be pressed by Enter, which must do nothing in this dialog.
    EXPECT_FALSE(button->isDefault()) << caption;
  }
}

// The pages start where the tab control says once it is laid out, so that
// positions in the form, taken from the tab control's corner, land right.
TEST_F(SetupTest, PagesLieWhereTheFormPositionsAssume) {
  auto dialog = Open();
  // Measured in the tab control's own coordinates, so the dialog's place on the screen has no
  // influence.
  const auto firstPage = [&] { return dialog->tabUserSetup->widget(0)->mapTo(dialog->tabUserSetup, QPoint(0, 0)); };
  // Once laid out, the first page lies below the tab strip.
  ASSERT_TRUE(QTest::qWaitFor([&] { return firstPage().y() > 0; }, 2000));
  // Taken only after the wait, since before the layout the page would still report the control's
  // corner.
  const QPoint first = firstPage();
  for (int i = 1; i < 9; ++i) {
    // Each page is made current before it is measured, so that it is laid out when its position is
    // read.
    dialog->tabUserSetup->setCurrentIndex(i);
    EXPECT_EQ(dialog->tabUserSetup->widget(i)->mapTo(dialog->tabUserSetup, QPoint(0, 0)), first) << i;
  }
  // All nine tabs fit in one row.
  const QRect last = dialog->tabUserSetup->tabBar()->tabRect(8);
  // A row that was too long would reach past the control's right edge; a second row would give the
  // last tab another top than the first.
  EXPECT_LE(last.right(), dialog->tabUserSetup->width());
  EXPECT_EQ(last.top(), dialog->tabUserSetup->tabBar()->tabRect(0).top());
}

TEST_F(SetupTest, EscStoresAndKeepsTheDialogOpenEnterDoesNothing) {
  auto dialog = Open();
  ASSERT_FALSE(StoredNumber("Exit", "Visible"));  // nothing stored since the first start

  // The main Enter key and the one on the keypad are different key codes, so both are tried.
  QTest::keyClick(dialog.get(), Qt::Key_Return);
  QTest::keyClick(dialog.get(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(StoredNumber("Exit", "Visible"));

  // QDialog normally rejects on Esc. Here the key has to act like the update button: it saves and
  // leaves the dialog open.
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(StoredNumber("Exit", "Visible"), 1);
  // The untouched defaults are written as well, not just values that were changed.
  EXPECT_EQ(StoredNumber("Page", "ButtonNum"), 9);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SetupTest, CancelAndTheCloseBoxStoreNothing) {
  {
    auto dialog = Open();
    // Each way of closing gets a dialog of its own, and the store is checked after both.
    dialog->cmdCancel->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
  }
  {
    auto dialog = Open();
    // close() takes the same path as the window's close box.
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
  }
  EXPECT_FALSE(StoredNumber("General", "FontColor"));
  EXPECT_FALSE(StoredNumber("Exit", "Visible"));
}

TEST_F(SetupTest, OkStoresEverySectionAndCloses) {
  auto dialog = Open();
  dialog->cmdOk->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // No single value name occurs in all nine sections, so finding one of the three is enough: the
  // panels have Visible, General has FontName, and Launch and Page have HelpTips.
  for (const char* section : {"General", "Launch", "Page", "Resource", "Memory", "Date", "Time", "Alarm", "Exit"})
    EXPECT_TRUE(StoredNumber(section, "Visible") || StoredText(section, "FontName") ||
                StoredNumber(section, "HelpTips"))
        << section;
  EXPECT_EQ(StoredNumber("Resource", "ResourceYellow"), 40);
  EXPECT_EQ(StoredNumber("Alarm", "Interval"), 1);
}

// The Page key cannot be created: General and Launch are stored, Page and
// the sections after it are not, the box says so, and OK still closes.
TEST_F(SetupTest, AFailingSaveShowsTheErrorLeavesTheRestAndOkStillCloses) {
  {
    // The tree is opened in a block of its own, so it is closed again before the database is
    // changed directly.
    const KeyTree tree = testsupport::OpenTree();
    // With these two keys already there, Page is the first key the save has to create.
    for (const char* section : {"General", "Launch"}) {
      vesk::registry::Handle key = vesk::registry::kNoHandle;
      ASSERT_EQ(vesk::registry::CreateKey(tree.DefineKey(), section, vesk::registry::Access::AllAccess, &key),
                vesk::registry::kSuccess);
      // CreateKey hands out an open handle, which the caller has to close.
      vesk::registry::CloseKey(key);
    }
  }
  // The trigger refuses just the insertion of a key named Page. The sections are saved in order,
  // so the save gets through General and Launch and stops at the third.
  testsupport::RunSql(store_.dir() / "user.db",
                      "CREATE TRIGGER refuse BEFORE INSERT ON keys WHEN NEW.name = 'Page' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  // Remembered so that the test can tell whether the bar was laid out again after the failed save.
  const int height = bar_->height();

  auto dialog = Open();
  // End moves the slider to its maximum. Had the update been applied, the bar would have grown by
  // two rows of page buttons.
  QTest::keyClick(dialog->tabPage->sldButtonNum, Qt::Key_End);  // 15 pages
  dialog->cmdRenewal->click();
  EXPECT_EQ(messages_, std::vector<QString>{kRegistryFailure});
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(bar_->height(), height);  // nothing re-applied

  // OK tries the save once more, fails in the same way and adds the second message.
  dialog->cmdOk->click();
  EXPECT_EQ(messages_.size(), 2u);
  EXPECT_FALSE(dialog->isVisible());

  EXPECT_EQ(StoredText("General", "FontName"), bar_->settings().record().General.FontName);
  EXPECT_EQ(StoredNumber("Launch", "ButtonStyle"), 0);
  // The section that failed and the last section are both missing, which shows that the save does
  // not carry on past the failure.
  EXPECT_FALSE(StoredNumber("Page", "ButtonNum"));
  EXPECT_FALSE(StoredNumber("Exit", "Visible"));
}

// --- every setting through the dialog and back ------------------------------

// A value of Define\<section> in the key tree.
struct StoredValue {
  // Section and name together address the value in the key tree.
  const char* section;
  const char* name;
  // Numbers are kept as 32-bit integers and the rest as text. The font size is text, since it can
  // be a fraction such as 10.5.
  std::variant<std::int32_t, std::string> value;
};

// One setting changed through the dialog's controls as a user changes it.
// `shown` reads what the dialog shows of it; the key tree must then hold
// the `stored` values.
struct RoundTrip {
  // Used only to name the row in failure messages.
  const char* setting;
  // Works on the real controls, so a control that is greyed at that moment would not take the
  // change.
  std::function<void(frmSetup&)> change;
  // Called before the change, right after it and again in reopened dialogs. It should depend on
  // its own setting alone, as a later row could otherwise alter the result.
  std::function<QString(const frmSetup&)> shown;
  // One change can reach several values, as the font row does with four.
  std::vector<StoredValue> stored;
};

// Returns words rather than a bool so that it fits the rows' text comparison.
QString Checked(const QCheckBox* box) { return box->isChecked() ? "checked" : "unchecked"; }

// Collects the index of each selected option instead of stopping at the first. No selection gives
// an empty text and two give something like "02", so a broken group differs from a correct one.
template <std::size_t N>
QString Selected(const std::array<QRadioButton*, N>& options) {
  QString selected;
  for (std::size_t i = 0; i < N; ++i)
    if (options[i]->isChecked()) selected += QString::number(i);
  return selected;
}

// The colour comes from the label's background palette, as text in the form "#rrggbb".
QString SwatchColor(const QLabel* swatch) { return swatch->palette().color(QPalette::Window).name(); }

std::vector<RoundTrip> GeneralRows(const std::string& picture) {
  // Colours are stored with blue in the highest byte: red (255, 0, 0) becomes 0x0000FF, and (0,
  // 128, 255) becomes 0xFF8000. The picture path is typed with a blank on either side and must be
  // stored without them, so the row trims the box text before comparing.
  return {
      {"General.FontName, FontSize, FontBold, FontItalic",
       [](frmSetup& d) {
         // The font chooser is modal, so the click returns only once the second function has
         // pressed its OK button.
         WithModal([&] { Click(d.tabGeneral->cmdChange); },
                   [](QWidget* modal) {
                     auto* chooser = qobject_cast<FontChooser*>(modal);
                     ASSERT_NE(chooser, nullptr);
                     // The row needs this font to be installed; the exact match keeps similarly
                     // named families out.
                     const auto family = chooser->lstFamily->findItems("IPAGothic", Qt::MatchExactly);
                     ASSERT_EQ(family.size(), 1);
                     chooser->lstFamily->setCurrentItem(family[0]);
                     // Row 3 is the style that is both bold and italic, hence the two stored ones.
                     chooser->lstStyle->setCurrentRow(3);
                     chooser->cboSize->setCurrentText("10.5");
                     Click(chooser->cmdOk);
                   });
       },
       [](const frmSetup& d) {
         // Joins family, size and style, so a change lost in one of them still alters the text.
         return d.tabGeneral->lblFontName[1]->text() + "|" + d.tabGeneral->txtFontSize->text() + "|" + d.tabGeneral->lblFontStyle->text();
       },
       {{"General", "FontName", std::string("IPAGothic")},
        {"General", "FontSize", std::string("10.5")},
        {"General", "FontBold", 1},
        {"General", "FontItalic", 1}}},
      {"General.Font3D", [](frmSetup& d) { Click(d.tabGeneral->chk3D); }, [](const frmSetup& d) { return Checked(d.tabGeneral->chk3D); },
       {{"General", "Font3D", 1}}},
      {"General.FontColor", [](frmSetup& d) { ChooseColorWith(d.tabGeneral->cmdFontColor, QColor(255, 0, 0)); },
       [](const frmSetup& d) { return SwatchColor(d.tabGeneral->lblFontColor[1]); }, {{"General", "FontColor", 0x0000FF}}},
      {"General.BackColor", [](frmSetup& d) { ChooseColorWith(d.tabGeneral->cmdBackColor, QColor(0, 128, 255)); },
       [](const frmSetup& d) { return SwatchColor(d.tabGeneral->lblBackColor[1]); }, {{"General", "BackColor", 0xFF8000}}},
      {"General.BackImage", [picture](frmSetup& d) { Type(d.tabGeneral->txtBackImage, QString::fromStdString(" " + picture + " ")); },
       [](const frmSetup& d) { return d.tabGeneral->txtBackImage->text().trimmed(); }, {{"General", "BackImage", picture}}},
  };
}

std::vector<RoundTrip> LauncherAndPageRows() {
  // Most rows flip a default, so a stored 0 means the box was ticked at first. DisplayTop is
  // stored under General although its check box is on the icon tab.
  return {
      {"Launch.HelpTips", [](frmSetup& d) { Click(d.tabIcon->chkTips[0]); }, [](const frmSetup& d) { return Checked(d.tabIcon->chkTips[0]); },
       {{"Launch", "HelpTips", 0}}},
      {"Launch.ButtonStyle", [](frmSetup& d) { Click(d.tabIcon->optLaunchButton[2]); },
       [](const frmSetup& d) { return Selected(d.tabIcon->optLaunchButton); }, {{"Launch", "ButtonStyle", 2}}},
      {"Launch.IconTransparent", [](frmSetup& d) { Click(d.tabIcon->optIconTransparent[0]); },
       [](const frmSetup& d) { return Selected(d.tabIcon->optIconTransparent); }, {{"Launch", "IconTransparent", 0}}},
      {"General.DisplayTop", [](frmSetup& d) { Click(d.tabIcon->chkDisplayTop); },
       [](const frmSetup& d) { return Checked(d.tabIcon->chkDisplayTop); }, {{"General", "DisplayTop", 1}}},
      {"Page.ButtonNum", [](frmSetup& d) { QTest::keyClick(d.tabPage->sldButtonNum, Qt::Key_PageUp); },
       [](const frmSetup& d) {
         // Page Up moves the slider one step of three, from 9 to 12. The slider, its label and the
         // list have to agree, so the text goes from "9 9 9" to "12 12 12".
         return QString::number(d.tabPage->sldButtonNum->value()) + " " + d.tabPage->lblButtonNum[1]->text() + " " +
                QString::number(d.tabPage->lstTitle->count());
       },
       {{"Page", "ButtonNum", 12}}},
      {"Page.Title2",
       [](frmSetup& d) {
         // The line has to be selected before typing, and the list changes only when the title is
         // registered.
         ClickLine(d.tabPage->lstTitle, 1);
         Type(d.tabPage->txtTitle, QString::fromUtf8("ツール"));
         Click(d.tabPage->cmdRegist);
       },
       [](const frmSetup& d) { return d.tabPage->lstTitle->item(1)->text(); }, {{"Page", "Title2", std::string("ツール")}}},
      {"Page.HelpTips", [](frmSetup& d) { Click(d.tabPage->chkTips[1]); }, [](const frmSetup& d) { return Checked(d.tabPage->chkTips[1]); },
       {{"Page", "HelpTips", 0}}},
      {"Page.ButtonStyle", [](frmSetup& d) { Click(d.tabPage->optPageButton[1]); },
       [](const frmSetup& d) { return Selected(d.tabPage->optPageButton); }, {{"Page", "ButtonStyle", 1}}},
      {"Page.PageChangeAccelerate", [](frmSetup& d) { Click(d.tabPage->chkPageChangeAccelerate); },
       [](const frmSetup& d) { return Checked(d.tabPage->chkPageChangeAccelerate); }, {{"Page", "PageChangeAccelerate", 1}}},
  };
}

// In an order a user can follow: a frame greyed by its check box is changed
// before the box is unticked.
std::vector<RoundTrip> PanelAndSoundRows() {
  // The resource and alarm panels are off by default and are ticked first; memory, date and time
  // are on and are unticked last. The time signal is switched on before its file is typed, and the
  // alarm interval is typed before the mode changes to ringing once, which greys the interval box.
  // One arrow step takes yellow from 40 to 41 and red from 20 to 19.
  return {
      {"Resource.Visible", [](frmSetup& d) { Click(d.tabResource->chkResourcePnl); },
       [](const frmSetup& d) { return Checked(d.tabResource->chkResourcePnl); }, {{"Resource", "Visible", 1}}},
      {"Resource.ResourceYellow", [](frmSetup& d) { ClickArrow(d.tabResource->updResourceColor[0], true); },
       [](const frmSetup& d) { return d.tabResource->txtResourceColor[0]->text() + " " + d.tabResource->txtResourceColor[1]->text(); },
       {{"Resource", "ResourceYellow", 41}}},
      {"Resource.ResourceRed", [](frmSetup& d) { ClickArrow(d.tabResource->updResourceColor[1], false); },
       [](const frmSetup& d) { return d.tabResource->txtResourceColor[2]->text(); }, {{"Resource", "ResourceRed", 19}}},
      {"Resource.Mode", [](frmSetup& d) { Click(d.tabResource->optResourceMode[1]); },
       [](const frmSetup& d) { return Selected(d.tabResource->optResourceMode); }, {{"Resource", "Mode", 1}}},
      {"Memory.Type", [](frmSetup& d) { Click(d.tabMemory->optMemoryType[2]); },
       [](const frmSetup& d) { return Selected(d.tabMemory->optMemoryType); }, {{"Memory", "Type", 2}}},
      {"Memory.Mode", [](frmSetup& d) { Click(d.tabMemory->optMemoryMode[1]); },
       [](const frmSetup& d) { return Selected(d.tabMemory->optMemoryMode); }, {{"Memory", "Mode", 1}}},
      {"Memory.Visible", [](frmSetup& d) { Click(d.tabMemory->chkMemoryPnl); },
       [](const frmSetup& d) { return Checked(d.tabMemory->chkMemoryPnl); }, {{"Memory", "Visible", 0}}},
      {"Date.Mode", [](frmSetup& d) { Click(d.tabDate->optDateMode[1]); },
       [](const frmSetup& d) { return Selected(d.tabDate->optDateMode); }, {{"Date", "Mode", 1}}},
      {"Date.Visible", [](frmSetup& d) { Click(d.tabDate->chkDatePnl); }, [](const frmSetup& d) { return Checked(d.tabDate->chkDatePnl); },
       {{"Date", "Visible", 0}}},
      {"Time.Mode", [](frmSetup& d) { Click(d.tabTime->optTimeMode[1]); },
       [](const frmSetup& d) { return Selected(d.tabTime->optTimeMode); }, {{"Time", "Mode", 1}}},
      {"Time.Visible", [](frmSetup& d) { Click(d.tabTime->chkTimePnl); }, [](const frmSetup& d) { return Checked(d.tabTime->chkTimePnl); },
       {{"Time", "Visible", 0}}},
      {"Time.TimeSignal", [](frmSetup& d) { Click(d.tabTime->chkTimeSignal); },
       [](const frmSetup& d) { return Checked(d.tabTime->chkTimeSignal); }, {{"Time", "TimeSignal", 1}}},
      {"Time.TimeSignalWavFileName", [](frmSetup& d) { Type(d.tabTime->txtTimeSignalWav, QString::fromUtf8("/音/時報.wav")); },
       [](const frmSetup& d) { return d.tabTime->txtTimeSignalWav->text(); },
       {{"Time", "TimeSignalWavFileName", std::string("/音/時報.wav")}}},
      {"Alarm.Visible", [](frmSetup& d) { Click(d.tabAlarm->chkAlarmPnl); },
       [](const frmSetup& d) { return Checked(d.tabAlarm->chkAlarmPnl); }, {{"Alarm", "Visible", 1}}},
      {"Alarm.Interval", [](frmSetup& d) { TypeKeys(d.tabAlarm->txtAlarmInterval, "15"); },
       [](const frmSetup& d) { return d.tabAlarm->txtAlarmInterval->text(); }, {{"Alarm", "Interval", 15}}},
      {"Alarm.AlarmWavFileName", [](frmSetup& d) { Type(d.tabAlarm->txtAlarmWav, QString::fromUtf8("/音/目覚まし.wav")); },
       [](const frmSetup& d) { return d.tabAlarm->txtAlarmWav->text(); },
       {{"Alarm", "AlarmWavFileName", std::string("/音/目覚まし.wav")}}},
      {"Alarm.Mode", [](frmSetup& d) { Click(d.tabAlarm->optAlarmMode[0]); },
       [](const frmSetup& d) { return Selected(d.tabAlarm->optAlarmMode); }, {{"Alarm", "Mode", 0}}},
      {"Exit.Visible", [](frmSetup& d) { Click(d.tabExit->chkExitPnl); }, [](const frmSetup& d) { return Checked(d.tabExit->chkExitPnl); },
       {{"Exit", "Visible", 0}}},
  };
}

TEST_F(SetupTest, EverySettingRoundTripsThroughTheDialog) {
  const std::string picture = (store_.dir() / "back.png").string();
  // Gives the background setting a real picture file to name.
  QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(picture));
  // Every tab adds its rows here.
  std::vector<RoundTrip> rows;
  // Rows keep the order in which each tab lists them, because later changes can depend on earlier
  // ones.
  for (auto&& tab : {GeneralRows(picture), LauncherAndPageRows(), PanelAndSoundRows()})
    rows.insert(rows.end(), tab.begin(), tab.end());

  // Holds what each row showed after its change, under the same index as in rows.
  std::vector<QString> changed;
  {
    auto dialog = Open();
    for (const RoundTrip& row : rows) {
      // A row whose change had no effect would pass the later checks by comparing defaults with
      // defaults, so the text must differ from the one before.
      const QString before = row.shown(*dialog);
      row.change(*dialog);
      changed.push_back(row.shown(*dialog));
      EXPECT_NE(changed.back(), before) << row.setting << " did not change";
    }
    // The update alone has to store everything; the cancel after it just closes the dialog and
    // must not undo the save.
    dialog->cmdRenewal->click();
    dialog->cmdCancel->click();
  }
  for (const RoundTrip& row : rows) {
    for (const auto& [section, name, value] : row.stored) {
      // The type held in the variant decides whether the value is read back as a number or as
      // text.
      if (const auto* number = std::get_if<std::int32_t>(&value)) {
        EXPECT_EQ(StoredNumber(section, name), *number) << row.setting;
      } else {
        EXPECT_EQ(StoredText(section, name), std::get<std::string>(value)) << row.setting;
      }
    }
  }
  // Shown again by the same bar, and by a bar that read them back at start-up.
  for (const bool restart : {false, true}) {
    // The first round shows the settings the running bar holds. The second starts a new bar, so it
    // shows what can be read back from the key tree.
    if (restart) StartBar();
    auto dialog = Open();
    for (std::size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(rows[i].shown(*dialog), changed[i]) << rows[i].setting << (restart ? ", after a restart" : ", reopened");
  }
}

// Every value of the settings table comes from a tab: whatever the input
// held before, each value holds what a control or a tab's pending value
// says once the tabs have saved into it.
TEST_F(SetupTest, EveryValueOfTheSettingsTableIsHeldByATab) {
  auto dialog = Open();
  // A copy, so nothing in this test changes the bar's own settings.
  SettingsRecord record = bar_->settings().record();
  SettingsInput input = InputFrom(record);
  // A text that no tab would produce, so finding it later means that the field was never written.
  const std::string unset = "(set by no tab)";
  // Walks each section together with its input counterpart. The section only supplies the type
  // whose traits list the values; what gets overwritten is the input.
  ForEachSection(record, input, [&](auto& section, auto& in) {
    for (const auto& value : SectionTraits<std::remove_reference_t<decltype(section)>>::values())
      std::visit([&](auto* field) { *field = unset; }, value.InputIn(in));
  });
  // All nine tabs save into the same input, each filling its own fields, so the order does not
  // matter.
  for (const SetupTab* tab : std::initializer_list<const SetupTab*>{
           dialog->tabGeneral, dialog->tabIcon, dialog->tabPage, dialog->tabResource, dialog->tabMemory,
           dialog->tabDate, dialog->tabTime, dialog->tabAlarm, dialog->tabExit})
    tab->save(input);
  // Counts the values the section traits know, for the comparison with the table at the end.
  int values = 0;
  ForEachSection(record, input, [&](auto& section, auto& in) {
    using Traits = SectionTraits<std::remove_reference_t<decltype(section)>>;
    for (const auto& value : Traits::values()) {
      ++values;
      std::visit(
          [&](auto* field) {
            // Stays false for a field that holds a number, since the marker is a text.
            bool left = false;
            if constexpr (std::is_same_v<decltype(field), std::string*>) {
              left = *field == unset;
            } else {
              // The other fields are variants. get_if gives null when the variant holds something
              // other than text, so it has to be tested before it is read.
              const auto* text = std::get_if<std::string>(field);
              left = text && *text == unset;
            }
            EXPECT_FALSE(left) << Traits::name << "." << value.name();
          },
          value.InputIn(in));
    }
  });
  int stored = 0;
  // An entry with a count stands for that many numbered values, and a count of 0 for a single one.
  for (const ValueDescription* value : kSettingsTable) stored += value->count ? value->count : 1;
  // Without this comparison, a value in the table that the section traits leave out would go
  // unchecked.
  EXPECT_EQ(values, stored);
}

}  // namespace
