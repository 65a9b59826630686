// Icons named by desktop entries, read through GIO.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vesk::icons {

// What a desktop entry's Icon key names: theme icon names to try in order,
// or an icon file.
struct IconReference {
  std::vector<std::string> themeNames;
  std::string file;
};

// The Icon of the desktop entry at path; nullopt when it has none.
std::optional<IconReference> DesktopEntryIcon(const std::string& path);

// The Icon of the installed desktop entry (in the XDG data folders'
// applications/, most important folder first) whose Exec starts the given
// program; nullopt when none does. What is installed is read again once GIO
// has reported a change on the event loop.
std::optional<IconReference> LauncherIconFor(const std::string& program);

}  // namespace vesk::icons
