// The user settings dialog: nine tabs that edit every display and sound
// setting of the bar. "更新(&A)" (also the Esc key) stores the controls and
// re-applies them to the bar, "OK" does the same and closes, "ｷｬﾝｾﾙ" closes.
//
// Each tab lives in a file of its own (tab_general.cpp ... tab_exit.cpp),
// which builds its page, loads it from the settings and tells the savers
// what its controls hold. Positions on a page are the design's twips,
// measured from the tab control's corner, tab strip included.
#pragma once

#include <QDialog>
#include <QTimer>
#include <array>
#include <cstdint>

#include "settings/setup_sources.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace controls {
class Panel3D;
class UpDown;
}  // namespace controls

namespace vesk {

class SettingsStore;
enum class ThresholdArrow;

class frmSetup : public QDialog {
  Q_OBJECT

 public:
  // Edits what `store` holds; a successful update is announced by the
  // store, and the bar applies it itself.
  frmSetup(QWidget* parent, SettingsStore& store);
  ~frmSetup() override;

  // Opens the dialog modally over `parent` and returns once it is closed.
  static void ShowModal(QWidget* parent, SettingsStore& store);

  QTabWidget* tabUserSetup;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;
  QPushButton* cmdRenewal;
  QTimer tmrTest;  // the alarm sound test of tab "ｱﾗｰﾑ"

  void cmdOk_Click();
  void cmdCancel_Click();
  void cmdRenewal_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Form_Load();
  // What the savers store: every tab's controls and the pending values.
  SetupSources Sources() const;
  // Where a control of a tab page goes, from its design position.
  QRect TabRect(double left, double top, double width, double height) const;
  void PlaceOnTab(QWidget* control, double left, double top, double width, double height) const;
  const SettingsRecord& settings() const;

  SettingsStore& store_;
  QPoint pageOrigin_;  // where the pages lie in the tab control

  // --- Tab "全体" (tab_general.cpp) ---------------------------------------
 public:
  QGroupBox* fraFont;
  std::array<QLabel*, 2> lblFontName{};  // (0) caption, (1) the font's name
  QLabel* lblFontStyle;
  QPushButton* cmdChange;
  std::array<QLabel*, 1> lblFontSize{};
  QLineEdit* txtFontSize;
  controls::UpDown* updFontSize;
  QCheckBox* chk3D;
  std::array<QLabel*, 2> lblFontColor{};  // (1) the colour swatch
  QPushButton* cmdFontColor;
  controls::Panel3D* pnlSample;
  QGroupBox* fraBack;
  std::array<QLabel*, 2> lblBackColor{};  // (1) the colour swatch
  QPushButton* cmdBackColor;
  std::array<QLabel*, 3> lblBackImage{};  // only (2), the caption
  QLineEdit* txtBackImage;
  QPushButton* cmdBackImage;

  void cmdChange_Click();
  void updFontSize_UpClick();
  void updFontSize_DownClick();
  void txtFontSize_Change();
  void lblFontName_Change();
  void lblFontStyle_Change();
  void chk3D_Click();
  void cmdFontColor_Click();
  void cmdBackColor_Click();
  void cmdBackImage_Click();
  void txtBackImage_Change();

 private:
  void BuildGeneralTab(QWidget* page);
  void LoadGeneralTab();
  void FillGeneralSources(SetupSources& sources) const;
  // Set the caption and run its change handling, as a label's change does.
  void SetFontNameCaption(const QString& name);
  void SetFontStyleCaption(const QString& style);

  // --- Tab "ｱｲｺﾝ" (tab_icon.cpp) ------------------------------------------
 public:
  QGroupBox* fraLaunchButton;
  std::array<QRadioButton*, 3> optLaunchButton{};  // flat, 3D, active
  QGroupBox* fraTransparent;
  std::array<QRadioButton*, 2> optIconTransparent{};  // no, yes
  std::array<QCheckBox*, 2> chkTips{};  // (0) on this tab, (1) on tab "ﾍﾟｰｼﾞ"
  QCheckBox* chkDisplayTop;

  void optIconTransparent_Click(int index);

 private:
  void BuildIconTab(QWidget* page);
  void LoadIconTab();
  void FillIconSources(SetupSources& sources) const;

  // --- Tab "ﾍﾟｰｼﾞ" (tab_page.cpp) -----------------------------------------
 public:
  std::array<QLabel*, 2> lblButtonNum{};  // (0) caption, (1) the count
  QSlider* sldButtonNum;
  QLabel* lblTitle;
  QListWidget* lstTitle;
  QLineEdit* txtTitle;
  QPushButton* cmdRegist;
  QGroupBox* fraPageButton;
  std::array<QRadioButton*, 3> optPageButton{};
  QCheckBox* chkPageChangeAccelerate;

  void sldButtonNum_Change();
  void lblButtonNum_Change();
  void lstTitle_Click();
  void cmdRegist_Click();

 private:
  void BuildPageTab(QWidget* page);
  void LoadPageTab();
  void FillPageSources(SetupSources& sources) const;
  // Shows the page count; a new count refills the title list.
  void SetButtonNumCaption(int count);

  // --- Tab "ﾘｿｰｽ" (tab_resource.cpp) --------------------------------------
 public:
  QCheckBox* chkResourcePnl;
  QGroupBox* fraResourceColor;
  // (0..2) green, yellow, red before their boxes; (3..5) the units after them
  std::array<QLabel*, 6> lblResourceColor{};
  std::array<QLineEdit*, 3> txtResourceColor{};  // (0) green, (1) yellow, (2) red
  std::array<controls::UpDown*, 2> updResourceColor{};  // (0) yellow, (1) red
  QGroupBox* fraResourceMode;
  std::array<QRadioButton*, 2> optResourceMode{};

  void chkResourcePnl_Click();
  void optResourceMode_Click(int index);
  void updResourceColor_UpClick(int index);
  void updResourceColor_DownClick(int index);

 private:
  // Both threshold boxes (and the green one) after an arrow press.
  void PressThresholdArrow(ThresholdArrow arrow);

  void BuildResourceTab(QWidget* page);
  void LoadResourceTab();
  void FillResourceSources(SetupSources& sources) const;

  // --- Tab "ﾒﾓﾘｰ" (tab_memory.cpp) ----------------------------------------
 public:
  QCheckBox* chkMemoryPnl;
  QGroupBox* fraMemoryType;
  std::array<QRadioButton*, 3> optMemoryType{};  // physical, paging file, both
  QGroupBox* fraMemoryMode;
  std::array<QRadioButton*, 2> optMemoryMode{};  // bytes, percent

  void chkMemoryPnl_Click();
  void optMemoryMode_Click(int index);

 private:
  void BuildMemoryTab(QWidget* page);
  void LoadMemoryTab();
  void FillMemorySources(SetupSources& sources) const;

  // --- Tab "日付" (tab_date.cpp) -------------------------------------------
 public:
  QCheckBox* chkDatePnl;
  QGroupBox* fraDateMode;
  std::array<QRadioButton*, 2> optDateMode{};  // English, Japanese weekday

  void chkDatePnl_Click();
  void optDateMode_Click(int index);

 private:
  void BuildDateTab(QWidget* page);
  void LoadDateTab();
  void FillDateSources(SetupSources& sources) const;

  // --- Tab "時刻" (tab_time.cpp) -------------------------------------------
 public:
  QCheckBox* chkTimePnl;
  QGroupBox* fraTimeMode;
  std::array<QRadioButton*, 2> optTimeMode{};  // 12-hour, 24-hour clock
  QGroupBox* fraTimeSignal;
  QCheckBox* chkTimeSignal;
  QLabel* lbltimesignalWav;
  QLineEdit* txtTimeSignalWav;
  QPushButton* cmdTimeSignalWavRef;
  QPushButton* cmdTimeSignalWavTest;

  void chkTimePnl_Click();
  void optTimeMode_Click(int index);
  void chkTimeSignal_Click();
  void cmdTimeSignalWavRef_Click();
  void cmdTimeSignalWavTest_Click();

 private:
  void BuildTimeTab(QWidget* page);
  void LoadTimeTab();
  void FillTimeSources(SetupSources& sources) const;

  // --- Tab "ｱﾗｰﾑ" (tab_alarm.cpp) -----------------------------------------
 public:
  QCheckBox* chkAlarmPnl;
  QGroupBox* fraAlarmMode;
  std::array<QRadioButton*, 2> optAlarmMode{};  // once, repeatedly
  std::array<QLabel*, 2> lblAlarmInterval{};  // (0) before the box, (1) after the arrows
  QLineEdit* txtAlarmInterval;
  controls::UpDown* updAlarmInterval;
  QLabel* lblAlarmWav;
  QLineEdit* txtAlarmWav;
  QPushButton* cmdAlarmWavRef;
  QPushButton* cmdAlarmWavTest;
  // 1 while the repeating alarm test plays the sound every interval.
  std::int16_t AlarmTestRunning = 0;

  void chkAlarmPnl_Click();
  void optAlarmMode_Click(int index);
  void txtAlarmInterval_KeyUp();
  void updAlarmInterval_UpClick();
  void updAlarmInterval_DownClick();
  void cmdAlarmWavRef_Click();
  void cmdAlarmWavTest_Click();
  void tmrTest_Timer();

 private:
  // Shows the interval as the saver stored it (an empty box or 0 became 1).
  void ShowStoredAlarmInterval(const SetupSources& sources);
  void StopAlarmTest();

  void BuildAlarmTab(QWidget* page);
  void LoadAlarmTab();
  void FillAlarmSources(SetupSources& sources) const;

  // --- Tab "Windows終了" (tab_exit.cpp) ------------------------------------
 public:
  QCheckBox* chkExitPnl;

 private:
  void BuildExitTab(QWidget* page);
  void LoadExitTab();
  void FillExitSources(SetupSources& sources) const;
};

}  // namespace vesk
