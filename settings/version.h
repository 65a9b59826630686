// The program's version, given once as the project version in the top-level
// CMakeLists.txt (the build passes it in as VESK_VERSION).
#pragma once

#include <string>

namespace vesk {

inline constexpr const char* kVersion = VESK_VERSION;

// The version line of the about box, the loading screen and --version.
inline std::string VersionCaption() { return std::string("Vesk") + " " + "Ver" + kVersion; }

}  // namespace vesk
