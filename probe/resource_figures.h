// The three resource figures on Linux: the free share of the fixed kernel
// tables whose exhaustion stops programs from starting.
//   file handles  /proc/sys/fs/file-nr (allocated, unused, maximum)
//   tasks         threads in use (/proc/loadavg) against kernel.threads-max
//                 and kernel.pid_max, whichever leaves less
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vesk::probe {

enum ProbeKind : std::int16_t { kSystem = 0, kFileHandles = 1, kTasks = 2 };

// Free percentages 0..100 from the texts of the files above; nothing when the
// text cannot be read.
std::optional<int> FreeFileHandlePercent(std::string_view fileNr);
std::optional<int> FreeTaskPercent(std::string_view loadavg, std::string_view threadsMax, std::string_view pidMax);

// Reads the files and answers for one kind: 1 file handles, 2 tasks, 0 the
// lower of the two. An unknown kind, or figures that cannot be read, give 0.
int FreeResourcePercent(int kind);

}  // namespace vesk::probe
