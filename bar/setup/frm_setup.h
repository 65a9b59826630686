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

namespace vesk {

class frmVesk;

class frmSetup : public QDialog {
  Q_OBJECT

 public:
  explicit frmSetup(frmVesk& owner);
  ~frmSetup() override;

  // Opens the dialog modally over the bar and returns once it is closed.
  static void ShowModal(frmVesk& owner);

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

  frmVesk& owner_;
  QPoint pageOrigin_;  // where the pages lie in the tab control

  // --- Tab "全体" (tab_general.cpp) ---------------------------------------
 private:
  void BuildGeneralTab(QWidget* page);
  void LoadGeneralTab();
  void FillGeneralSources(SetupSources& sources) const;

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
 private:
  void BuildResourceTab(QWidget* page);
  void LoadResourceTab();
  void FillResourceSources(SetupSources& sources) const;

  // --- Tab "ﾒﾓﾘｰ" (tab_memory.cpp) ----------------------------------------
 private:
  void BuildMemoryTab(QWidget* page);
  void LoadMemoryTab();
  void FillMemorySources(SetupSources& sources) const;

  // --- Tab "日付" (tab_date.cpp) -------------------------------------------
 private:
  void BuildDateTab(QWidget* page);
  void LoadDateTab();
  void FillDateSources(SetupSources& sources) const;

  // --- Tab "時刻" (tab_time.cpp) -------------------------------------------
 private:
  void BuildTimeTab(QWidget* page);
  void LoadTimeTab();
  void FillTimeSources(SetupSources& sources) const;

  // --- Tab "ｱﾗｰﾑ" (tab_alarm.cpp) -----------------------------------------
 private:
  void BuildAlarmTab(QWidget* page);
  void LoadAlarmTab();
  void FillAlarmSources(SetupSources& sources) const;

  // --- Tab "Windows終了" (tab_exit.cpp) ------------------------------------
 private:
  void BuildExitTab(QWidget* page);
  void LoadExitTab();
  void FillExitSources(SetupSources& sources) const;
};

}  // namespace vesk
