// Registering entries: a drop records a file and the next mouse movement
// over a launcher button makes it that button's entry; the right button
// opens the registration dialog.
#include <exception>

#include "bar/launcher/entry_from_file.h"
#include "bar/launcher/frm_app_set.h"
#include "bar/launcher/tooltips.h"
#include "bar/main/frm_vesk.h"
#include "bar/main/registry_failure.h"
#include "platform/system/message_box.h"
#include "platform/system/window_utils.h"
#include "settings/launcher_entries.h"

namespace vesk {

void frmVesk::WinMsg1_message(int /*index*/, const QString& path) {
  DroppedPath = path.toStdString();
  DropPending = 1;
}

void frmVesk::rbnIcon_MouseMove(int index, int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {
  if (DropPending != 1) return;
  DropPending = 0;
  SelectedEntry = static_cast<std::int16_t>(EntryNumber(CurrentPage, index));
  StoreRegisteredEntry(SelectedEntry, EntryForFile(DroppedPath));
}

void frmVesk::OpenRegistrationDialog() {
  HideToolTip();
  try {
    frmAppSet dialog(*this);
    dialog.exec();
  } catch (const std::exception& failure) {
    platform::ShowMessage(this, QString::fromLocal8Bit(failure.what()), "Vesk", platform::MessageIcon::None);
  }
}

void frmVesk::StoreRegisteredEntry(int entry, const LauncherEntry& value) {
  // The store announces what it took (EntryStored); what it did not take,
  // the buttons do not show either.
  if (entries_.Store(entry, value) != registry::kSuccess) ShowRegistryFailure();
}

void frmVesk::EntryStored(int entry) {
  if (settings_.record().Page.PageChangeAccelerate == 1) {
    const auto position = static_cast<std::size_t>(entry - 1);
    if (position < imlIconList.size()) imlIconList.erase(imlIconList.begin() + static_cast<std::ptrdiff_t>(position));
    LoadEntryIcon(entry);
  }
  ShowPage(CurrentPage);
}

}  // namespace vesk
