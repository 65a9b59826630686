// Desktop entries as the programs meet them: files that a user or another
// program controls, read in one bounded piece from a regular file only, so
// that a huge file, a pipe or a device under the name can neither exhaust
// memory nor hang the program.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/glib/glib_ptr.h"

namespace vesk::glib {

// Desktop entries are a few kilobytes; a larger file is not one.
inline constexpr std::size_t kLargestDesktopEntry = 1 << 20;

// Whether the name ends in ".desktop", in any case.
bool HasDesktopEntryName(std::string_view path);

struct DesktopEntry {
  enum class Failure { None, Unreadable, NotRegularFile, TooLarge, NotKeyFile };
  KeyFilePtr keys;  // null unless failure is None
  Failure failure = Failure::None;
  int error = 0;        // errno when Unreadable
  std::string message;  // GLib's reason when NotKeyFile
};

// The keys of the desktop entry at path.
DesktopEntry LoadDesktopEntry(const std::string& path);

}  // namespace vesk::glib
