// Starting a program file directly, detached from the caller.
#pragma once

#include <string>
#include <vector>

#include "platform/shell/outcome.h"

namespace vesk::shell::detail {

// The words of a parameter text: double quotes group (three in a row within
// quotes stand for one), everything else is literal; no shell is involved.
std::vector<std::string> SplitParameters(const std::string& parameters);

// Starts the program in the folder (empty: the current one) as a process of
// its own session that is no child of this one.
Outcome StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder);

}  // namespace vesk::shell::detail
