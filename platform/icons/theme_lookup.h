// Icon-theme lookup that behaves the same on every desktop and under tests:
// the search paths come from the XDG data folders, not from the platform.
#pragma once

#include <QIcon>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace vesk::icons {

// The XDG data folders, most important first: $XDG_DATA_HOME (or
// ~/.local/share), then $XDG_DATA_DIRS (or /usr/local/share:/usr/share).
QStringList XdgDataDirs();

// Points Qt's theme lookup at <data folder>/icons (and /pixmaps for icons
// outside any theme), with theme "hicolor" when the platform names none and
// "Adwaita" as the fallback theme. Call after the QGuiApplication exists;
// calling again re-reads the environment. Lookups call it once by themselves.
void InitThemeLookup();

// The first of the names that the theme has an icon for.
std::optional<QIcon> ThemeIcon(const std::vector<std::string>& names);

}  // namespace vesk::icons
