// The bar: ten launcher buttons, the page selector and the stacked status
// panels and buttons. Its Form_Load is the start-up of the program and its
// Form_QueryUnload the shutdown.
#pragma once

#include <QCoreApplication>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

#include "bar/alarm/alarm_engine.h"
#include "bar/launcher/icon_canvas.h"
#include "settings/entry_store.h"
#include "settings/settings_store.h"

class QAction;
class QKeyEvent;
class QMenu;
namespace ddelink {
class LinkLabel;
}

namespace controls {
class Command3D;
class DropHook;
class Panel3D;
class RibbonButton;
}  // namespace controls

namespace vesk {

class frmVesk : public QWidget {
  Q_OBJECT

 public:
  explicit frmVesk(QWidget* parent = nullptr);
  ~frmVesk() override;

  // What the bar stores: every change goes through these, and the bar
  // redraws from what they announce.
  SettingsStore& settings() { return settings_; }
  EntryStore& entries() { return entries_; }

  // Start-up; the window is shown by the caller when it returns.
  void Form_Load();
  // Shutdown: stops the timers and stores the position and alarm state. Runs
  // once, however the window closes; before start-up has finished (a session
  // ending during the loading screen) it stores nothing, as nothing is loaded.
  void Form_QueryUnload();
  bool IsUnloaded() const { return unloaded_; }
  // The last step of the shutdown; tests keep their event loop running.
  std::function<void()> EndProcess = [] { QCoreApplication::exit(0); };

  // Returns the last page whose button it shows.
  int PanelArrange();
  void ApplyAppearance();
  // Shows the loading screen, which reads every setting and entry again
  // (with fast page switching, renders imlIconList anew) and closes itself.
  // What this run holds (page, selection, alarm, place) stays.
  void ShowLoadingScreen();
  void ShowPage(int page);
  void ShowPageFromList(int page);
  // Renders entry n's icon into imlIconList at position n.
  void LoadEntryIcon(int entry);

  void rbnPage_Click(int index, bool value);
  void rbnIcon_Click(int index, bool value);
  void rbnIcon_MouseDown(int index, int button, int shift, int x, int y);
  void cm3Exit_Click();

  // What the shutdown and the exit dialog do before the session ends.
  void StopTimers();
  // Resume.X and Resume.Y from the window's place, then the Resume section stored.
  void StoreResumePosition();
  // Registers a dropped file on the button the pointer moves over next.
  void rbnIcon_MouseMove(int index, int button, int shift, int x, int y);
  // A file dropped on launcher button index: only recorded here.
  void WinMsg1_message(int index, const QString& path);
  // Stores a registration of entry n: the store announces it and the bar
  // redraws, or the registry failure box says that nothing was stored.
  void StoreRegisteredEntry(int entry, const LauncherEntry& value);
  void tmrToolTips_Timer();

  // Stacking order, status panels and the time signal (bar/panels).
  void tmrMain_Timer();
  // The alarm (bar/alarm).
  void tmrAlarm_Timer();
  void cm3Alarm_Click(int index);
  void cm3Option_Click();
  void mnuPopUpItem_Click(int index);
  // Menu item 1: starts the move utility and links to it (move_link.cpp).
  void StartMoveUtility();
  // The utility changed entries: everything is read again and the current
  // page redrawn; appearance, layout and timers stay as they are.
  void lblLink_LinkNotify();

  controls::Panel3D* pnlBack;
  std::array<controls::RibbonButton*, 10> rbnIcon{};
  QWidget* pnlPage;  // holds the page buttons; shows the background through
  std::array<controls::RibbonButton*, 16> rbnPage{};  // [1..15]
  std::array<controls::Panel3D*, 2> pnlResource{};
  controls::Panel3D* pnlMemory;
  controls::Panel3D* pnlDate;
  controls::Panel3D* pnlTime;
  std::array<controls::DropHook*, 10> WinMsg1{};
  std::array<controls::Command3D*, 2> cm3Alarm{};
  controls::Command3D* cm3Exit;
  controls::Command3D* cm3Option;
  QMenu* mnuPopUp;
  std::array<QAction*, 5> mnuPopUpItem{};
  ddelink::LinkLabel* lblLink;  // the link to the move utility, never shown

  std::array<QPixmap, 2> imgRibet;  // (0) other page, (1) current page
  std::array<QPixmap, 2> imgAlarm;  // (0) alarm off, (1) alarm on
  IconCanvas picIcon;
  IconList imlIconList;

  std::array<std::int16_t, 3> ResourceColorState{};  // colour class last written to pnlResource(i)
  AlarmEngineState AlarmEngine;

  QTimer tmrMain;
  QTimer tmrAlarm;
  QTimer tmrToolTips;
  QString HelpFileName;

  std::int16_t DropPending = 0;
  std::string DroppedPath;

  // What this run of the bar holds: no reload of the settings replaces it.
  std::int16_t CurrentPage = 1;    // 1..15
  std::int16_t SelectedEntry = 0;  // 1..150, the entry last pressed or registered
  // Set by every tick of the tooltip timer; the main timer reads and clears it.
  std::int16_t TipsTimerTicked = 0;
  // The alarm: read at start-up, stored at close.
  std::int16_t AlarmEnabled = 0;
  std::string AlarmTime = "00:00";
  // The least time from the end of one reload to the start of the next, so
  // that a flood of change notices cannot keep the bar behind its loading
  // screen.
  int ReloadGapMs = 2000;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // KeyPreview: the filter sees the keys of the controls first, and
  // keyPressEvent the keys that come to the window itself, where the focus
  // is in the running bar (no launcher or page button takes it).
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ApplyColorsAndStyles();
  // Entry n's icon on the canvas, its file name without surrounding blanks;
  // the one picture of ShowPage and of the icon list.
  QPixmap EntryPicture(int entry) const;
  void PlaceAtStoredPosition();
  // Starts the entry's program or opens its document (launch_entry.cpp).
  void LaunchEntry(int entry);
  // True when the key was the window's own, and is not passed on.
  bool PreviewKey(const QKeyEvent& key);
  void Form_KeyDown(int keyCode, int shift);
  // The right button: the registration dialog for SelectedEntry.
  void OpenRegistrationDialog();
  // The options menu and what its items do, one function per item; an
  // item without one is greyed.
  using MenuCommand = void (frmVesk::*)();
  void MakePopUpMenu();
  static MenuCommand PopUpItemCommand(int index);
  void ShowSetupDialog();
  void ShowHelpIndex();
  void ShowAboutBox();
  void CloseBar();
  void MakeLinkLabel();

  // The settings dialog stored: appearance, layout and page follow it.
  void SettingsSaved(const SettingsRecord& before);
  // An entry was stored: its picture, and the page.
  void EntryStored(int entry);
  // Reads everything again and redraws the current page (lblLink_LinkNotify).
  void Reload();
  // The main tick's failure box, once the tick has returned.
  void ShowTickFailure(const QString& text);

  SettingsStore settings_;
  EntryStore entries_;
  ResumeSettings resumeAtStart_;  // the place to open at
  QPointer<QWidget> LastTipWindow;  // under the pointer at the last tip tick
  bool tipFailureShown_ = false;
  bool loaded_ = false;
  bool unloaded_ = false;
  bool tickFailureShown_ = false;  // one failure box of the main tick at a time
  bool reloading_ = false;
  bool reloadAgain_ = false;
  QTimer reloadPause_;  // runs from the end of a reload for ReloadGapMs
  bool toldNoLink_ = false;
};

// A timer interval as the form sets it: 0 stops the timer.
void SetTimerInterval(QTimer& timer, int milliseconds);

}  // namespace vesk
