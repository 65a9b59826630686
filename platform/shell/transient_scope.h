// A transient systemd scope for each started program, as desktop launchers
// make one, so that the desktop's resource control sees an application of
// its own and not a part of the bar.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/shell/shell.h"

namespace vesk::shell::detail {

// "app-vesk-<id>-<pid>.scope", the id escaped as unit names need it
// (a dash in it becomes \x2d) and shortened to fit 255 characters.
std::string ScopeUnitName(std::string_view appId, std::int64_t pid);

// Asks the systemd user manager on the session bus to move the process into
// a new scope, without waiting for the answer, which arrives on the event
// loop. Where there is no session bus or no manager on it nothing happens:
// the program keeps its own session. Any other failure writes one line to
// the log.
void PlaceInOwnScope(std::int64_t pid, const std::string& appId, const FailureLog& log);

}  // namespace vesk::shell::detail
