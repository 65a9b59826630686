/*
 * Creates and removes the per-test folders, and resets the registry around each change of its
 * folder.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <string>

#include "platform/registry/registry.h"

namespace testsupport {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vesk-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern then holds the real name.
  if (!mkdtemp(pattern.data())) std::abort();
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

PrivateRegistry::PrivateRegistry() {
  vesk::registry::ResetForTesting();
  setenv("VESK_REGISTRY_DIR", dir_.path().c_str(), 1);
}

PrivateRegistry::~PrivateRegistry() {
  // Runs before dir_ is destroyed, so the store files are closed when their folder goes.
  vesk::registry::ResetForTesting();
  unsetenv("VESK_REGISTRY_DIR");
}

}  // namespace testsupport
