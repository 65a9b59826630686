// How a launcher entry's command line splits into the file to open and its
// parameters.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

struct CommandLine {
  std::string file;
  std::string parameters;
};

// cmd is trimmed and not empty; relative paths are looked for in folder
// (empty: the current folder). In this order:
//   "path with spaces" params   the file is what the quotes hold
//   an existing file or folder  the whole line is the file (programs here
//                               have no extension, and dropped documents
//                               often have spaces in their paths)
//   anything else               the file ends at the first space after the
//                               first "EXE", else "BAT", "COM" or "PIF"
//                               (any case), or at the first space when none
//                               occurs; no space there: the whole line
CommandLine SplitCommandLine(std::string_view cmd, std::string_view folder);

}  // namespace vesk
