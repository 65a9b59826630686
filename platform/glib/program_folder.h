// The folder of the running program file, which the programs pass down from
// their start-up to what lies there (help, default sounds, the probe), and
// the registry's installation state folder. Qt-free, so the registry layer
// and vesk-reg can use it.
#pragma once

#include <string>

namespace vesk::glib {

// The folder of /proc/self/exe with links resolved; the current folder when
// the kernel does not tell.
std::string ProgramFolder();

}  // namespace vesk::glib
