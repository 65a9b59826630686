/*
 * Works on the path's text alone, never the disk, so symbolic links stay unresolved.
 */
#include "platform/registry/state_folder.h"

namespace vesk::registry {

std::filesystem::path MachineStateFolder(const std::filesystem::path& programFolder) {
  std::filesystem::path prefix = programFolder.parent_path();
  // Both names must match: /opt/lib/vesk steps up to /opt, but /opt/lib/tools stays at /opt/lib.
  if (programFolder.filename() == "vesk" && prefix.filename() == "lib") prefix = prefix.parent_path();
  const std::filesystem::path root = prefix.filename() == "usr" ? prefix.parent_path() : prefix;
  return root / "var" / "lib" / "vesk";
}

}  // namespace vesk::registry
