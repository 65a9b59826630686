// The machine-wide tree's folder follows the installed layout.
#include <gtest/gtest.h>

#include "platform/registry/state_folder.h"

namespace {

TEST(StateFolderTest, FollowsTheProgramFolder) {
  const struct {
    const char* programFolder;
    const char* stateFolder;
  } cases[] = {
      {"/usr/lib/vesk", "/var/lib/vesk"},                      // the package
      {"/usr/local/lib/vesk", "/usr/local/var/lib/vesk"},      // cmake --install's default
      {"/opt/vesk/lib/vesk", "/opt/vesk/var/lib/vesk"},
      {"/tmp/root/usr/lib/vesk", "/tmp/root/var/lib/vesk"},    // a package unpacked elsewhere
      {"/home/u/src/vesk/build/bin", "/home/u/src/vesk/build/var/lib/vesk"},  // the build tree
      {"/home/u/lib/other", "/home/u/lib/var/lib/vesk"},       // not an installation: beside it
  };
  for (const auto& c : cases)
    EXPECT_EQ(vesk::registry::MachineStateFolder(c.programFolder), c.stateFolder) << c.programFolder;
}

}  // namespace
