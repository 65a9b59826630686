// What one attempt to open or start something came to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/shell/shell.h"

namespace vesk::shell::detail {

struct Outcome {
  int code = kStarted;
  std::string reason;               // why it failed, for the debug log
  std::vector<std::int64_t> pids;   // the processes started
  std::string appId;                // names their scopes

  bool failed() const { return code < kFirstSuccess; }
  static Outcome Failure(int code, std::string reason) { return {code, std::move(reason), {}, {}}; }
};

}  // namespace vesk::shell::detail
