/*
 * Fetches an entry's icon in the pixel size the target's device ratio calls for, from the cache if
 * one is given, and paints it at a slot's position. An icon that is not found is passed over
 * silently; only a painter that fails reaches the log. The logging switch is one variable shared
 * by the whole program.
 */
#include "common/entry_icon.h"

#include <QPainter>

#include "platform/icons/icons.h"
#include "platform/icons/picture_cache.h"
#include "settings/debug_log.h"

namespace vesk {
namespace {

bool logFailures = true;

void LogFailure() {
  if (logFailures) AppendToDebugLog("GetFileIconError");
}

// The picture of the icon for a device of that pixel ratio.
icons::PictureResult EntryPicture(const std::string& file, std::int16_t iconIndex, qreal ratio,
                                  icons::PictureCache* cache) {
  const int px = icons::IconPixels(ratio);
  return cache ? cache->Picture(file, iconIndex, px) : icons::ExtractIconPicture(file, iconIndex, px);
}

}  // namespace

QPoint EntryIconSlot(std::int16_t slot) {
  if (slot <= 0) return {0, 0};
  // Slot 1 gives y = 44 - 38 = 6 and slot 5 gives 182; the right column starts again at the top,
  // as slot 6 gives 264 - 258 = 6.
  if (slot <= 5) return {6, 44 * slot - 38};
  return {50, 44 * slot - 258};
}

void DrawEntryIcon(QPaintDevice& target, const std::string& file, std::int16_t iconIndex, std::int16_t slot,
                   icons::PictureCache* cache) {
  const icons::PictureResult made = EntryPicture(file, iconIndex, target.devicePixelRatioF(), cache);
  if (made.outcome != icons::Outcome::Found) return;
  QPainter painter;
  // begin() fails on a null pixmap, for example, or when another painter is already active on the
  // target.
  if (!painter.begin(&target)) {
    LogFailure();
    return;
  }
  icons::DrawPicture(painter, EntryIconSlot(slot), made.picture);
  if (!painter.end()) LogFailure();
}

void DrawEntryIcon(QPainter& painter, const std::string& file, std::int16_t iconIndex, std::int16_t slot,
                   icons::PictureCache* cache) {
  // A painter without a device counts as ratio 1, so that the lookup can run before the activity
  // check below.
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const icons::PictureResult made = EntryPicture(file, iconIndex, ratio, cache);
  if (made.outcome != icons::Outcome::Found) return;
  if (!painter.isActive()) {
    LogFailure();
    return;
  }
  icons::DrawPicture(painter, EntryIconSlot(slot), made.picture);
}

void SetEntryIconFailureLogging(bool on) { logFailures = on; }

std::int16_t CountEntryIcons(const std::string& file) {
  const int count = icons::ConsecutiveIconCount(file, kMostIcons);
  // ConsecutiveIconCount is given kMostIcons, 1001, as its limit, which fits in 16 bits.
  return count == 0 ? std::int16_t{-1} : static_cast<std::int16_t>(count);
}

}  // namespace vesk
