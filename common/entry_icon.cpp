#include "common/entry_icon.h"

#include <QPainter>

#include "platform/icons/icons.h"
#include "settings/debug_log.h"

namespace vesk {
namespace {

bool logFailures = true;

void LogFailure() {
  if (logFailures) AppendToDebugLog("GetFileIconError");
}

}  // namespace

QPoint EntryIconSlot(std::int16_t slot) {
  if (slot <= 0) return {0, 0};
  if (slot <= 5) return {6, 44 * slot - 38};
  return {50, 44 * slot - 258};
}

void DrawEntryIcon(QPaintDevice& target, const std::string& file, std::int16_t iconIndex, std::int16_t slot) {
  const icons::ExtractResult extracted = icons::ExtractIcon(file, iconIndex);
  if (extracted.outcome != icons::Outcome::Found) return;
  if (!icons::DrawIcon(target, EntryIconSlot(slot), extracted.icon)) LogFailure();
}

void DrawEntryIcon(QPainter& painter, const std::string& file, std::int16_t iconIndex, std::int16_t slot) {
  const icons::ExtractResult extracted = icons::ExtractIcon(file, iconIndex);
  if (extracted.outcome != icons::Outcome::Found) return;
  if (!painter.isActive()) {
    LogFailure();
    return;
  }
  icons::DrawIcon(painter, EntryIconSlot(slot), extracted.icon);
}

void SetEntryIconFailureLogging(bool on) { logFailures = on; }

std::int16_t CountEntryIcons(const std::string& file) {
  const int count = icons::ConsecutiveIconCount(file, kMostIcons);
  return count == 0 ? std::int16_t{-1} : static_cast<std::int16_t>(count);
}

}  // namespace vesk
