// Desktop entries come from anywhere: write the bytes as an entry, read the
// icon it names, and let the scan of installed entries read it too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/icons/desktop_entries.h"

namespace {

namespace fs = std::filesystem;

// Two data folders taken in turn, so that the installed entries are scanned
// again for every input (the scan is kept while the folders stay the same).
fs::path DataFolder(int which) {
  static const fs::path root = [] {
    std::string pattern = (fs::temp_directory_path() / "vesk-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return fs::path(pattern);
  }();
  return root / (which == 0 ? "a" : "b");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int turn = 0;
  turn = 1 - turn;
  const fs::path folder = DataFolder(turn);
  const fs::path entry = folder / "applications" / "fuzz.desktop";
  fs::create_directories(entry.parent_path());
  std::ofstream(entry, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  setenv("XDG_DATA_HOME", (folder / "home").c_str(), 1);
  setenv("XDG_DATA_DIRS", folder.c_str(), 1);

  vesk::icons::DesktopEntryIcon(entry.string());
  vesk::icons::LauncherIconFor("/bin/sh");
  return 0;
}
