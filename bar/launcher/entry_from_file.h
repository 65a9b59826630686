// The launcher entry a file gives when it is dropped on a button or chosen
// in the registration dialog: its title, the file as the command and the
// icon file, its folder as the start-up folder, icon 0. Paths are this
// system's: "/" alone separates, a backslash is part of a name.
#pragma once

#include <string>

#include "settings/launcher_entries.h"

namespace vesk {

// The file's name without its last extension; for a desktop entry its Name
// in the user's language when it has one.
std::string TitleForFile(const std::string& path);

LauncherEntry EntryForFile(const std::string& path);

}  // namespace vesk
