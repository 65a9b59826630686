// The appearance settings turned into what the controls take: style codes
// of the ribbon buttons and the panels' font.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "settings/settings.h"

namespace vesk {

// Colour classes of a resource panel and their colours (0x00BBGGRR), which
// the settings dialog shows beside their thresholds.
enum ResourceColorClass : std::int16_t { kResourceGreen = 0, kResourceYellow = 1, kResourceRed = 2 };
inline constexpr std::array<std::int32_t, 3> kResourceColors = {0x8000, 0x8080, 0xC0};

// 0 flat → 4, 1 3D → 1, 2 active → 3; any other setting leaves the style.
std::optional<int> RibbonStyleCode(std::int16_t setting);

// Makes the forms' Japanese font names resolve to installed fonts. Must run
// before any widget is made.
void RegisterFontSubstitutions();

// The forms' font at `points`, as the forms' controls are made.
QFont FormFont(double points = 9);

// The family, then the fallbacks used when it is not installed.
QStringList FontFamiliesFor(const QString& family);

// The font of the panels and buttons from General. A size that is no number
// or none that the settings dialog offers takes the default size instead.
QFont PanelFont(const GeneralSettings& general, const QFont& current);

// The points of a font size text when it is one of the sizes the settings
// dialog offers (kSmallestFontSize .. kLargestFontSize), else nothing.
std::optional<double> UsableFontSize(const std::string& text);

// One of the program's own pictures (an XPM in its resources), read by Qt's
// built-in reader alone: left to guess the format, Qt would load every image
// plugin at start-up to ask it.
QPixmap OwnPicture(const QString& resource);

// The largest background picture file read.
inline constexpr std::uint64_t kLargestPictureFile = 16u << 20;

// A background picture: a regular file of at most kLargestPictureFile bytes
// that decodes within the toolkit's image size limit; nothing otherwise.
std::optional<QPixmap> LoadPictureFile(const std::string& path);

}  // namespace vesk
