// Where the machine-wide key tree lives, worked out from the program's own
// folder so that an installation stays right wherever it is unpacked.
#pragma once

#include <filesystem>

namespace vesk::registry {

// Installed programs live in <prefix>/lib/vesk and their state in
// <prefix>/var/lib/vesk; a prefix named usr keeps it beside itself instead
// (/usr gives /var/lib/vesk). The build tree's programs in <build>/bin give
// <build>/var/lib/vesk. The install rules follow the same rule.
std::filesystem::path MachineStateFolder(const std::filesystem::path& programFolder);

}  // namespace vesk::registry
