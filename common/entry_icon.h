// Drawing a launcher entry's icon into a picture at one of the fixed slots,
// and counting the icons a file offers.
#pragma once

#include <QPoint>
#include <cstdint>
#include <string>

class QPainter;
class QPaintDevice;

namespace vesk {

namespace icons {
class PictureCache;
}

// Largest count reported: icons 0 to 1000.
inline constexpr std::int16_t kMostIcons = 1001;

// Top-left of the 32×32 icon for a slot: 0 is the bar's canvas, 1–5 the
// left column and 6 and above the right column of a grid of 44-pixel cells.
QPoint EntryIconSlot(std::int16_t slot);

// Draws icon iconIndex of file at the slot's position at 32×32, or nothing
// when the file has no such icon. The file name is used as given: names are
// case-sensitive here. A drawing that cannot be made is logged as
// "GetFileIconError" in the debug log. With a cache, the picture is taken
// from it when the file has not changed since it was made.
void DrawEntryIcon(QPaintDevice& target, const std::string& file, std::int16_t iconIndex, std::int16_t slot,
                   icons::PictureCache* cache = nullptr);
// The same with a painter that is already active on its target.
void DrawEntryIcon(QPainter& painter, const std::string& file, std::int16_t iconIndex, std::int16_t slot,
                   icons::PictureCache* cache = nullptr);

// Whether a drawing that cannot be made goes to the debug log: on in the bar,
// off in the move utility, which never shows its log.
void SetEntryIconFailureLogging(bool on);

// -1 when icon 0 of the file cannot be extracted, else the number of
// consecutive icons from 0, at most kMostIcons.
std::int16_t CountEntryIcons(const std::string& file);

}  // namespace vesk
