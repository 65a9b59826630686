/*
 * Asks the kernel for the executable's path, then for the current folder; if both fail, the result
 * is empty.
 */
#include "platform/glib/program_folder.h"

#include <filesystem>

namespace vesk::glib {

std::string ProgramFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return exe.parent_path().string();
  return std::filesystem::current_path(error).string();
}

}  // namespace vesk::glib
