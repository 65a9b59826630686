/*
 * Writes a shell script that notes how it was started, and reads such a note back. The two halves
 * share only the line format and the file's appearance, which signals that the note is complete.
 */
#include "tests/support/recorder.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace testsupport {

void WriteRecorder(const std::filesystem::path& path) {
  // The note is written to a .part file and renamed, so a waiting reader never sees half of it.
  // exec lets sleep take over the shell's process, keeping the recorded pid valid.
  std::ofstream(path) << "#!/bin/sh\n"
                         "out=${REC_OUT:?}\n"
                         "{ echo \"pid=$$\"; echo \"prog=$0\"; echo \"cwd=$(pwd)\";"
                         " for a in \"$@\"; do echo \"arg=$a\"; done; } > \"$out.part\" && mv \"$out.part\" \"$out\"\n"
                         "exec sleep \"${REC_LINGER:-0}\"\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

std::optional<Recording> WaitForRecording(const std::filesystem::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Recording recording;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("pid=", 0) == 0) recording.pid = std::stol(line.substr(4));
    if (line.rfind("prog=", 0) == 0) recording.program = line.substr(5);
    if (line.rfind("cwd=", 0) == 0) recording.folder = line.substr(4);
    // An empty argument still counts, as a bare "arg=" line adds an empty string.
    if (line.rfind("arg=", 0) == 0) recording.arguments.push_back(line.substr(4));
  }
  return recording;
}

}  // namespace testsupport
