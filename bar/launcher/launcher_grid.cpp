/*
 * Lays out the entry and page buttons and turns their signals into page changes, program starts
 * and stored entries. A button's index becomes an entry number through EntryNumber and
 * CurrentPage. Pictures come from the canvas or, with fast page switching, from imlIconList, which
 * RenderIconList fills and EntryStored keeps in step. Storing runs in a circle:
 * StoreRegisteredEntry writes to the store, and the store's changed signal brings EntryStored back
 * to refresh the list and the page.
 */
#include "bar/launcher/launcher_grid.h"

#include <QCoreApplication>
#include <QWidget>
#include <exception>

#include "bar/launcher/entry_command_line.h"
#include "bar/launcher/entry_from_file.h"
#include "bar/launcher/frm_app_set.h"
#include "common/appearance.h"
#include "common/registry_failure.h"
#include "platform/controls/color.h"
#include "platform/controls/drop_hook.h"
#include "platform/controls/ribbon_button.h"
#include "platform/shell/shell.h"
#include "platform/system/message_box.h"
#include "platform/system/twips.h"
#include "settings/launcher_entries.h"
#include "settings/value_io.h"

namespace vesk {
namespace {

// In twips and shared by both columns: steps of 650 for buttons 645 high leave a gap of 5.
constexpr int kLeftColumnTops[5] = {20, 670, 1320, 1970, 2620};

void Tell(QWidget* window, const QString& text) {
  system::ShowMessage(window, text, "Vesk", system::MessageIcon::None);
}

}  // namespace

LauncherGrid::LauncherGrid(QWidget* back, SettingsStore& settings, EntryStore& entries)
    : back_(back), settings_(settings), entries_(entries) {
  for (int i = 0; i < 10; ++i) {
    auto* button = rbnIcon[i] = new controls::RibbonButton(back);
    button->setIndex(i);
    // Indexes 0 to 4 fill the left column, 5 to 9 the right one: button 7 stands at 650 across
    // and, by 7 % 5 = 2, at 1320 down.
    const double left = i < 5 ? 0 : (i == 5 ? 645 : 650);
    PlaceInTwips(button, left, kLeftColumnTops[i % 5], 645, 645);
    connect(button, &controls::RibbonButton::Click, this, &LauncherGrid::rbnIcon_Click);
    connect(button, &controls::RibbonButton::MouseDown, this,
            [this](int index, Qt::MouseButton pressed) { rbnIcon_MouseDown(index, pressed); });
    connect(button, &controls::RibbonButton::MouseMove, this, [this](int index) { rbnIcon_MouseMove(index); });
  }

  imgRibet = {OwnPicture(":/vesk/ribet_other.xpm"), OwnPicture(":/vesk/ribet_current.xpm")};
  pnlPage = new QWidget(back);
  PlaceInTwips(pnlPage, 0, 3285, 1320, 1200);
  // Page buttons count from 1 so that index and page number agree; slot 0 stays null and must not
  // be used.
  for (int n = 1; n <= kPageCount; ++n) {
    auto* button = rbnPage[n] = new controls::RibbonButton(pnlPage);
    button->setIndex(n);
    // Three to a row: page 5 gets column 1 and row 1, so left 435 and top 240.
    PlaceInTwips(button, 435 * ((n - 1) % 3), 240 * ((n - 1) / 3), 435, 210);
    button->setPicture(imgRibet[n == 1 ? 1 : 0]);
    button->setAccessibleName(QString::number(n));
    connect(button, &controls::RibbonButton::Click, this, &LauncherGrid::rbnPage_Click);
  }
  connect(&entries_, &EntryStore::changed, this, &LauncherGrid::EntryStored);
}

QWidget* LauncherGrid::window() const { return back_->window(); }

void LauncherGrid::Form_Load() {
  for (int i = 0; i < 10; ++i) {
    WinMsg1[i] = new controls::DropHook(rbnIcon[i], i);
    connect(WinMsg1[i], &controls::DropHook::Message, this, &LauncherGrid::WinMsg1_message);
  }
  DropPending = 0;
  CurrentPage = 1;
  // Needed before the first picture, because Render sizes its image by this ratio.
  picIcon.setDevicePixelRatio(back_->devicePixelRatioF());
}

void LauncherGrid::ApplyIconTransparency() {
  const auto transparent = settings_.record().Launch.IconTransparent == 1
                               ? std::optional<QColor>(IconCanvasColor)
                               : std::nullopt;
  for (auto* button : rbnIcon) button->setTransparentColor(transparent);
}

void LauncherGrid::ApplyButtonStyles() {
  // A setting that yields no code leaves the buttons in the style they have; launcher and page
  // buttons are judged separately.
  if (auto code = RibbonStyleCode(settings_.record().Launch.ButtonStyle))
    for (auto* button : rbnIcon) button->setBevelStyle(*code);
  if (auto code = RibbonStyleCode(settings_.record().Page.ButtonStyle))
    for (int n = 1; n <= kPageCount; ++n) rbnPage[n]->setBevelStyle(*code);
}

void LauncherGrid::RenderIconList(const std::function<void(int entry)>& progressed) {
  const SettingsRecord& settings = settings_.record();
  // With transparency on, the canvas colour is left alone: it starts as IconCanvasColor, the very
  // colour ApplyIconTransparency makes the buttons treat as transparent.
  if (settings.Launch.IconTransparent == 0) picIcon.setColor(controls::ColorFromBgr(settings.General.BackColor));
  // The list is only read once it is whole.
  const bool accelerate = settings.Page.PageChangeAccelerate == 1;
  IconList pictures;
  for (int n = 1; n <= kEntryCount; ++n) {
    if (accelerate) pictures.push_back(EntryPicture(n));
    // Called for each entry even when no picture is rendered, so the progress still runs to
    // kEntryCount.
    progressed(n);
  }
  if (accelerate) imlIconList = std::move(pictures);
}

void LauncherGrid::ShowPageButtons(const PanelLayout& layout) {
  // Starts at 4: the first row, pages 1 to 3, is not touched by the layout.
  for (int n = 4; n <= kPageCount; ++n) rbnPage[n]->setVisible(layout.pageVisible[n]);
  pnlPage->resize(pnlPage->width(), system::TwipsToPixels(layout.pageHeight));
}

void LauncherGrid::RepaintButtons() {
  for (auto* button : rbnIcon) button->update();
}

void LauncherGrid::ShowPage(int page) {
  for (int i = 0; i < 10; ++i) {
    const int entry = EntryNumber(page, i);
    rbnIcon[i]->setPicture(EntryPicture(entry));
    rbnIcon[i]->setAccessibleName(QString::fromStdString(entries_.entry(entry).Title));
  }
}

void LauncherGrid::ShowPageFromList(int page) {
  for (int i = 0; i < 10; ++i) {
    const auto position = static_cast<std::size_t>(EntryNumber(page, i) - 1);
    // A list that is too short gives an empty picture instead of a read past its end.
    rbnIcon[i]->setPicture(position < imlIconList.size() ? imlIconList[position] : QPixmap());
    rbnIcon[i]->setAccessibleName(QString::fromStdString(entries_.entry(EntryNumber(page, i)).Title));
  }
}

void LauncherGrid::ShowPageAfterLoading(int page) {
  // The setting alone is not enough: it may be on while the list was never rendered, so a full
  // list is required as well.
  if (settings_.record().Page.PageChangeAccelerate == 1 && imlIconList.size() == kEntryCount)
    ShowPageFromList(page);
  else
    ShowPage(page);
}

void LauncherGrid::LoadEntryIcon(int entry) {
  // Inserting moves all later pictures up by one, so a replaced entry's old picture must be erased
  // first, as EntryStored does. The position is capped at the list's end, where the picture is
  // then appended.
  const auto position = std::min(static_cast<std::size_t>(entry - 1), imlIconList.size());
  imlIconList.insert(imlIconList.begin() + static_cast<std::ptrdiff_t>(position), EntryPicture(entry));
}

QPixmap LauncherGrid::EntryPicture(int entry) {
  const LauncherEntry& e = entries_.entry(entry);
  // A name of blanks becomes empty, for which Render returns the bare canvas.
  return picIcon.Render(TrimBlanks(e.IconFileName), e.IconIndex);
}

void LauncherGrid::rbnPage_Click(int index, bool value) {
  // Acts on true only; should the setValue(false) below raise another Click, it ends here.
  if (!value) return;
  // The old page is unmarked first, while CurrentPage still names it. Clicking the current page
  // therefore unmarks and marks the same button, which ends up marked.
  rbnPage[CurrentPage]->setPicture(imgRibet[0]);
  rbnPage[index]->setPicture(imgRibet[1]);
  CurrentPage = static_cast<std::int16_t>(index);
  rbnPage[index]->setValue(false);
  if (settings_.record().Page.PageChangeAccelerate == 1) {
    ShowPageFromList(CurrentPage);
  } else {
    ShowPage(CurrentPage);
  }
}

void LauncherGrid::rbnIcon_Click(int index, bool value) {
  if (!value) return;
  // The button is released before the start, which may put up a message.
  rbnIcon[index]->setValue(false);
  LaunchEntry(EntryNumber(CurrentPage, index));
}

void LauncherGrid::rbnIcon_MouseDown(int index, Qt::MouseButton button) {
  // Set for any mouse button and before the dialog opens, since frmAppSet reads SelectedEntry in
  // its constructor.
  SelectedEntry = static_cast<std::int16_t>(EntryNumber(CurrentPage, index));
  if (button == Qt::RightButton) OpenRegistrationDialog();
}

void LauncherGrid::LaunchEntry(int entry) {
  if (entry < 0 || entry > kEntryCount) {
    Tell(window(), QCoreApplication::translate("LauncherGrid", "インデックスが有効範囲にありません。"));
    return;
  }
  try {
    const LauncherEntry& e = entries_.entry(entry);
    const std::string cmd = TrimBlanks(e.Command);
    if (cmd.empty()) return;
    // Sent only once there is a command to start, so clicking an empty entry leaves the tip alone.
    emit tipUnwanted();
    const std::string folder = TrimBlanks(e.Path);
    const CommandLine line = SplitCommandLine(cmd, folder);
    if (shell::ShellOpen(window(), "Open", line.file, line.parameters, folder, shell::kShowNormal) <
        shell::kFirstSuccess)
      Tell(window(), QCoreApplication::translate("LauncherGrid", "プログラムが起動できません。"));
  } catch (const std::exception& failure) {
    Tell(window(), QString::fromLocal8Bit(failure.what()));
  }
}

void LauncherGrid::WinMsg1_message(int /*index*/, const QString& path) {
  // The drop's own index is ignored; rbnIcon_MouseMove supplies the button. A second drop before
  // that move replaces the first path.
  DroppedPath = path.toStdString();
  DropPending = 1;
}

void LauncherGrid::rbnIcon_MouseMove(int index) {
  if (DropPending != 1) return;
  // Cleared before storing: a failed store shows a box, and a move arriving meanwhile must not
  // register the file again.
  DropPending = 0;
  SelectedEntry = static_cast<std::int16_t>(EntryNumber(CurrentPage, index));
  StoreRegisteredEntry(SelectedEntry, EntryForFile(DroppedPath));
}

void LauncherGrid::OpenRegistrationDialog() {
  emit tipUnwanted();
  try {
    // Inside the try because construction already reads the entry and its icon file; the dialog
    // lives until exec returns.
    frmAppSet dialog(*this);
    dialog.exec();
  } catch (const std::exception& failure) {
    Tell(window(), QString::fromLocal8Bit(failure.what()));
  }
}

void LauncherGrid::StoreRegisteredEntry(int entry, const LauncherEntry& value) {
  // The store announces what it took (EntryStored); what it did not take,
  // the buttons do not show either.
  if (entries_.Store(entry, value) != registry::kSuccess) ShowRegistryFailure();
}

void LauncherGrid::EntryStored(int entry) {
  if (settings_.record().Page.PageChangeAccelerate == 1) {
    const auto position = static_cast<std::size_t>(entry - 1);
    // The old picture goes before the new one comes in, so the others keep their places: for entry
    // 12, position 11 is erased and filled again.
    if (position < imlIconList.size()) imlIconList.erase(imlIconList.begin() + static_cast<std::ptrdiff_t>(position));
    LoadEntryIcon(entry);
  }
  // Redraws the current page whichever page the entry is on, and straight from the canvas, so the
  // list is not needed here.
  ShowPage(CurrentPage);
}

// Compares the pointers themselves, so a widget inside a button is not recognised as that button;
// null gives -1.
int LauncherGrid::LauncherIndexOf(const QWidget* widget) const {
  for (int i = 0; i < 10; ++i)
    if (widget && widget == rbnIcon[i]) return i;
  return -1;
}

// Searches from 1, so the result is the page number itself.
int LauncherGrid::PageIndexOf(const QWidget* widget) const {
  for (int n = 1; n <= kPageCount; ++n)
    if (widget && widget == rbnPage[n]) return n;
  return -1;
}

}  // namespace vesk
