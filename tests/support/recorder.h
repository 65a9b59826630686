// A stand-in program that records how it was started, for launch tests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Writes an executable script at path. Started, it writes its pid, path,
// working folder and arguments to the file named by $REC_OUT (whole, or not at all)
// and then sleeps for $REC_LINGER seconds (0 when unset) under the same pid.
void WriteRecorder(const std::filesystem::path& path);

struct Recording {
  long pid = 0;
  std::string program;  // the path it was started by
  std::string folder;
  std::vector<std::string> arguments;
};

// The recording at path, waiting up to 10 s for it to appear.
std::optional<Recording> WaitForRecording(const std::filesystem::path& path);

}  // namespace testsupport
