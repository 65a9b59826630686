// The bar's own command-line options, handled before any window exists.
#pragma once

#include <optional>
#include <ostream>

namespace vesk {

// --help and --version print to `out` and give the exit code; anything
// else gives nothing and the bar starts (Qt takes its own options).
std::optional<int> HandleCommandLine(int argc, char** argv, std::ostream& out);

}  // namespace vesk
