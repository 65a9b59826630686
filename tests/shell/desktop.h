// The private desktop the shell tests run in. main makes it before anything
// reads the XDG folders, because GIO keeps what it found for the life of the
// process.
#pragma once

#include <filesystem>

namespace shelltest {

struct Desktop {
  std::filesystem::path root;
  std::filesystem::path recorder;      // tests/support/recorder.h
  std::filesystem::path applications;  // $XDG_DATA_HOME/applications
};

// Default applications, all of them the recorder: rec-files.desktop (%F) for
// text/plain and folders, rec-uris.desktop (%U) for vesktest: URLs.
const Desktop& TheDesktop();

}  // namespace shelltest
