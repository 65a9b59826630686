// The launcher: ten buttons showing one page of entries and the page
// selector below them. A left click starts the entry, the right button opens
// its registration dialog, and a file dropped on a button becomes the entry
// of the button the pointer moves over next.
#pragma once

#include <QObject>
#include <QPixmap>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "bar/launcher/icon_canvas.h"
#include "bar/layout/panel_layout.h"
#include "settings/entry_store.h"
#include "settings/settings_store.h"

class QWidget;

namespace vesk::controls {
class DropHook;
class RibbonButton;
}  // namespace vesk::controls

namespace vesk {

class LauncherGrid : public QObject {
  Q_OBJECT

 public:
  // The buttons are made on `back`, at their places in the form.
  LauncherGrid(QWidget* back, SettingsStore& settings, EntryStore& entries);

  const EntryStore& entries() const { return entries_; }
  // The window the launcher stands in, which owns its boxes and dialogs.
  QWidget* window() const;

  // Start-up, before the first page is shown: the drop hooks, page 1 current.
  void Form_Load();
  // Start-up, once the settings are read: the button face shows around the
  // icons when their background is transparent.
  void ApplyIconTransparency();
  // The buttons' styles from the settings.
  void ApplyButtonStyles();
  // The loading screen's part: the canvas takes its colour, and with fast
  // page switching every entry's picture is rendered anew into imlIconList;
  // progressed(n) follows entry n.
  void RenderIconList(const std::function<void(int entry)>& progressed);
  // The page buttons the layout shows, and the selector's height.
  void ShowPageButtons(const PanelLayout& layout);
  // Redraws every launcher button (its style may have changed).
  void RepaintButtons();

  void ShowPage(int page);
  void ShowPageFromList(int page);
  // A page once the loading screen has read the entries: from the icon
  // list when that was rendered with them, else from the files.
  void ShowPageAfterLoading(int page);
  // Renders entry n's icon into imlIconList at position n.
  void LoadEntryIcon(int entry);

  void rbnPage_Click(int index, bool value);
  void rbnIcon_Click(int index, bool value);
  void rbnIcon_MouseDown(int index, Qt::MouseButton button);
  // Registers a dropped file on the button the pointer moves over next.
  void rbnIcon_MouseMove(int index);
  // A file dropped on launcher button index: only recorded here.
  void WinMsg1_message(int index, const QString& path);
  // Stores a registration of entry n: the store announces it and the page
  // is redrawn, or the registry failure box says that nothing was stored.
  void StoreRegisteredEntry(int entry, const LauncherEntry& value);

  // The launcher button (0..9) or page button (1..15) that `widget` is, or -1.
  int LauncherIndexOf(const QWidget* widget) const;
  int PageIndexOf(const QWidget* widget) const;

  std::array<controls::RibbonButton*, 10> rbnIcon{};
  QWidget* pnlPage;  // holds the page buttons; shows the background through
  std::array<controls::RibbonButton*, 16> rbnPage{};  // [1..15]
  std::array<controls::DropHook*, 10> WinMsg1{};
  std::array<QPixmap, 2> imgRibet;  // (0) other page, (1) current page
  IconCanvas picIcon;
  IconList imlIconList;

  std::int16_t DropPending = 0;
  std::string DroppedPath;
  // What this run of the bar holds: no reload of the settings replaces it.
  std::int16_t CurrentPage = 1;    // 1..15
  std::int16_t SelectedEntry = 0;  // 1..150, the entry last pressed or registered

 signals:
  // A program starts or a dialog opens: no tip may stand over it.
  void tipUnwanted();

 private:
  // Entry n's icon on the canvas, its file name without surrounding blanks;
  // the one picture of ShowPage and of the icon list.
  QPixmap EntryPicture(int entry);
  // Starts the entry's program or opens its document.
  void LaunchEntry(int entry);
  // The right button: the registration dialog for SelectedEntry.
  void OpenRegistrationDialog();
  // An entry was stored: its picture, and the page.
  void EntryStored(int entry);

  QWidget* back_;
  SettingsStore& settings_;
  EntryStore& entries_;
};

}  // namespace vesk
