// The shell tests: a private XDG desktop with deterministic default
// applications, no session bus unless a test makes one, and a Qt event loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <fstream>

#include "tests/shell/desktop.h"
#include "tests/support/recorder.h"
#include "tests/support/temp_dir.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;

// MakeDesktop fills this once in main, before any test runs; tests then read it through
// TheDesktop.
Desktop desktop;

void WriteEntry(const fs::path& path, const std::string& exec) {
  std::ofstream(path) << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << exec << "\n";
}

// The folders come first, because the symlink, the recorder script and the entry files are all
// written into them.
void MakeDesktop(const fs::path& root) {
  desktop.root = root;
  desktop.recorder = root / "bin" / "rec";
  desktop.applications = root / "data" / "applications";
  for (const char* folder : {"bin", "data/applications", "config", "system", "runtime"})
    fs::create_directories(root / folder);
  // The XDG base directory specification wants the runtime folder open to its owner alone.
  fs::permissions(root / "runtime", fs::perms::owner_all);
  // The MIME database is the system's; applications and defaults are ours.
  fs::create_directory_symlink("/usr/share/mime", root / "system" / "mime");
  testsupport::WriteRecorder(desktop.recorder);
  // Both entries start the same recorder: %F hands it local paths, %U hands it URIs, so a
  // recording shows which form was used.
  WriteEntry(desktop.applications / "rec-files.desktop", desktop.recorder.string() + " %F");
  WriteEntry(desktop.applications / "rec-uris.desktop", desktop.recorder.string() + " %U");
  std::ofstream(root / "config" / "mimeapps.list") << "[Default Applications]\n"
                                                      "text/plain=rec-files.desktop\n"
                                                      "inode/directory=rec-files.desktop\n"
                                                      "x-scheme-handler/vesktest=rec-uris.desktop\n";
  // The final 1 replaces values inherited from the developer's session, which would otherwise
  // decide the default applications.
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  setenv("XDG_DATA_DIRS", (root / "system").c_str(), 1);
  setenv("XDG_CONFIG_DIRS", (root / "system").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
  // An inherited REC_OUT or REC_LINGER would steer recorders that a test starts without setting
  // them.
  for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP", "REC_OUT", "REC_LINGER"})
    unsetenv(name);
  setenv("LANG", "C.UTF-8", 1);
}

}  // namespace

const Desktop& TheDesktop() { return desktop; }

}  // namespace shelltest

int main(int argc, char** argv) {
  // Declared first, so the folder outlives the Qt application and goes only after the tests have
  // finished.
  testsupport::TempDir root;
  shelltest::MakeDesktop(root.path());
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
