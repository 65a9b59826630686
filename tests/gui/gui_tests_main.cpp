// Real widgets on the offscreen platform, with a clean environment so that a
// developer's desktop settings cannot change what the tests see.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/appearance.h"

int main(int argc, char** argv) {
  for (const char* name : {"QT_SCALE_FACTOR", "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING",
                           "QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP"})
    unsetenv(name);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("LANG", "C.UTF-8", 1);
  std::string runtime = "/tmp/vesk-gui-runtime-XXXXXX";
  if (mkdtemp(runtime.data())) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

  // As both programs do before they make any widget.
  vesk::RegisterFontSubstitutions();
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(runtime, ignored);
  return result;
}
