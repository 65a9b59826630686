// The bar: ten launcher buttons, the page selector and the stacked status
// panels and buttons. Its Form_Load is the start-up of the program and its
// Form_QueryUnload the shutdown.
#pragma once

#include <QCoreApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

#include "bar/launcher/icon_canvas.h"

namespace ddelink {
class LinkLabel;
}

namespace controls {
class Command3D;
class Panel3D;
class RibbonButton;
}  // namespace controls

namespace vesk {

class frmVesk : public QWidget {
  Q_OBJECT

 public:
  explicit frmVesk(QWidget* parent = nullptr);
  ~frmVesk() override;

  // Start-up; the window is shown by the caller when it returns.
  void Form_Load();
  // Shutdown: stops the timers and stores the position and alarm state. Runs
  // once, however the window closes; before start-up has finished (a session
  // ending during the loading screen) it stores nothing, as nothing is loaded.
  void Form_QueryUnload();
  bool IsUnloaded() const { return unloaded_; }
  // The last step of the shutdown; tests keep their event loop running.
  std::function<void()> EndProcess = [] { QCoreApplication::exit(0); };

  void PanelArrange();
  void ApplyAppearance();
  void ShowPage(int page);
  void ShowPageFromList(int page);
  // Renders entry n's icon into imlIconList at position n.
  void LoadEntryIcon(int entry);
  // LoadAllSettings behind the loading screen, with the bar's icon canvas and
  // list: at start-up and for every reload.
  void LoadAllSettingsBehindScreen();

  void rbnPage_Click(int index, bool value);
  void rbnIcon_Click(int index, bool value);
  void rbnIcon_MouseDown(int index, int button, int shift, int x, int y);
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
  std::array<controls::Command3D*, 2> cm3Alarm{};
  controls::Command3D* cm3Exit;
  controls::Command3D* cm3Option;
  ddelink::LinkLabel* lblLink;  // the link to the move utility, never shown

  std::array<QPixmap, 2> imgRibet;  // (0) other page, (1) current page
  std::array<QPixmap, 2> imgAlarm;  // (0) alarm off, (1) alarm on
  IconCanvas picIcon;
  IconList imlIconList;

  QTimer tmrMain;
  QTimer tmrAlarm;
  QTimer tmrToolTips;
  QString HelpFileName;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyColorsAndStyles();
  void PlaceAtStoredPosition();
  // Starts the entry's program or opens its document (launch_entry.cpp).
  void LaunchEntry(int entry);
  void Form_KeyDown(int keyCode, int shift);
  void MakeLinkLabel();

  bool loaded_ = false;
  bool unloaded_ = false;
  bool reloading_ = false;
  bool reloadAgain_ = false;
  bool toldNoLink_ = false;
};

// A timer interval as the form sets it: 0 stops the timer.
void SetTimerInterval(QTimer& timer, int milliseconds);

}  // namespace vesk
