// The user settings dialog: nine tabs that edit every display and sound
// setting of the bar. "更新(&A)" (also the Esc key) stores the controls and
// re-applies them to the bar, "OK" does the same and closes, "ｷｬﾝｾﾙ" closes.
//
// The dialog is the frame: the tab control and the three buttons. Each tab
// is a page class of its own (tab_general.h … tab_exit.h) that makes its
// controls, loads them from the settings and puts what they hold into the
// savers' input.
#pragma once

#include <QDialog>
#include <array>

class QPushButton;
class QTabWidget;

namespace vesk {

class AlarmTab;
class DateTab;
class ExitTab;
class GeneralTab;
class IconTab;
class MemoryTab;
class PageTab;
class ResourceTab;
class SettingsStore;
class SetupTab;
class TimeTab;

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

  // The pages, in the tab control's order.
  GeneralTab* tabGeneral;    // "全体"
  IconTab* tabIcon;          // "ｱｲｺﾝ"
  PageTab* tabPage;          // "ﾍﾟｰｼﾞ"
  ResourceTab* tabResource;  // "ﾘｿｰｽ"
  MemoryTab* tabMemory;      // "ﾒﾓﾘｰ"
  DateTab* tabDate;          // "日付"
  TimeTab* tabTime;          // "時刻"
  AlarmTab* tabAlarm;        // "ｱﾗｰﾑ"
  ExitTab* tabExit;          // "Windows終了"

  void cmdOk_Click();
  void cmdCancel_Click();
  void cmdRenewal_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Form_Load();

  SettingsStore& store_;
  std::array<SetupTab*, 9> tabs_{};
};

}  // namespace vesk
