// The programs' own command-line options, handled before any window exists,
// so that they need no display.
#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace vesk {

struct ProgramDescription {
  std::string name;     // "Vesk", "VeskMove": the version line and the lock file
  std::string usage;    // the usage line after "Usage: "
  std::string summary;  // what the program is, a few lines
};

// --help and --version print to `out` and give the exit code; anything
// else gives nothing and the program starts (Qt takes its own options).
std::optional<int> HandleCommandLine(const ProgramDescription& program, int argc, char** argv,
                                     std::ostream& out);

}  // namespace vesk
