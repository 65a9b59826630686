// The bar: composes the launcher, the status panels, the alarm, the tips,
// the link to the move utility and the options menu on one window, lays
// them out from the settings and redraws them when the stores announce a
// change. Its Form_Load is the start-up of the program and its
// Form_QueryUnload the shutdown.
#pragma once

#include <QCoreApplication>
#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "settings/entry_store.h"
#include "settings/key_tree.h"
#include "settings/settings_store.h"

struct VeskHelpEntries;
namespace vesk::controls {
class Command3D;
class Panel3D;
}  // namespace vesk::controls

namespace vesk {

class AlarmController;
class LauncherGrid;
class MoveLink;
class OptionsMenu;
class PanelStack;
class TipController;
namespace help_module {
class HelpModule;
}

class frmVesk : public QWidget {
  Q_OBJECT

 public:
  // `programFolder` is the folder of the program file: the working folder,
  // the help, the default sounds and the resource probe are there.
  explicit frmVesk(std::string programFolder, QWidget* parent = nullptr);
  ~frmVesk() override;

  // What the bar stores: every change goes through these, and the bar
  // redraws from what they announce.
  SettingsStore& settings() { return settings_; }
  EntryStore& entries() { return entries_; }

  LauncherGrid& launcher() { return *launcher_; }
  PanelStack& panels() { return *panels_; }
  AlarmController& alarm() { return *alarm_; }
  TipController& tips() { return *tips_; }
  MoveLink& link() { return *link_; }
  OptionsMenu& menu() { return *menu_; }

  // Start-up; the window is shown by the caller when it returns.
  void Form_Load();
  // Shutdown: stops the timers and stores the position and alarm state. Runs
  // once, however the window closes; before start-up has finished (a session
  // ending during the loading screen) it stores nothing, as nothing is loaded.
  void Form_QueryUnload();
  bool IsUnloaded() const { return unloaded_; }
  // The last step of the shutdown; tests keep their event loop running.
  std::function<void()> EndProcess = [] { QCoreApplication::exit(0); };

  // Lays the bar out from the settings; returns the last page whose button
  // it shows.
  int PanelArrange();
  void ApplyAppearance();
  // Shows the loading screen, which reads every setting and entry again
  // (with fast page switching, renders the icon list anew) and closes
  // itself. What this run holds (page, selection, alarm, place) stays.
  void ShowLoadingScreen();

  void cm3Exit_Click();
  // What the shutdown and the exit dialog do before the session ends: the
  // help window closed, the timers stopped, the place and alarm stored.
  void PrepareForSessionEnd();

  controls::Panel3D* pnlBack;
  controls::Command3D* cm3Exit;
  QString HelpFileName;
  // The help engine linked in (tests) in place of the program folder's module.
  void UseHelpEngine(const VeskHelpEntries& linked);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void StopTimers();
  // Resume.X and Resume.Y from the window's place, then the Resume section stored.
  void StoreResumePosition();
  void PlaceAtStoredPosition();
  // Stays above other windows as the settings ask, and on the screen
  // whatever another program did; on every main tick.
  void KeepStackingOrder();
  // The settings dialog stored: appearance, layout and page follow it.
  void SettingsSaved(const SettingsRecord& before);
  // The move utility changed entries: everything is read again and the
  // current page redrawn; appearance, layout and timers stay as they are.
  void Reload();
  void ShowSetupDialog();
  void ShowHelpIndex();
  void ShowAboutBox();
  void ShowDebugLog();

  const std::string programFolder_;
  // Opened by Form_Load; declared before the stores, which go through it.
  KeyTree tree_;
  SettingsStore settings_;
  EntryStore entries_;
  // Declared after the stores, so that they go before them.
  std::unique_ptr<LauncherGrid> launcher_;
  std::unique_ptr<PanelStack> panels_;
  std::unique_ptr<AlarmController> alarm_;
  std::unique_ptr<TipController> tips_;
  std::unique_ptr<MoveLink> link_;
  std::unique_ptr<OptionsMenu> menu_;
  std::unique_ptr<help_module::HelpModule> help_;
  ResumeSettings resumeAtStart_;  // the place to open at
  QFont panelFont_;               // the eight controls always share one font
  bool loaded_ = false;
  bool unloaded_ = false;
};

}  // namespace vesk
