/*
 * Works out per-user folders from the environment, going on to the user database or a default
 * below the home folder when a variable is unset or relative. The config and cache lookups only
 * build paths; the runtime lookup also checks ownership and mode, and may create its fallback on
 * disk.
 */
#include "platform/glib/user_folders.h"

#include <glib.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace vesk::glib {
namespace {

// The variable when it holds an absolute path, else the home folder and `underHome`.
std::string UserFolder(const char* variable, const char* underHome) {
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  return HomeFolder() + "/" + underHome;
}

bool IsPrivateFolderOfOurs(const char* folder) {
  struct stat info {};
  return stat(folder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

}  // namespace

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  // Read each time, not cached as GLib's own is.
  const passwd* user = getpwuid(geteuid());
  return user && user->pw_dir && user->pw_dir[0] == '/' ? user->pw_dir : "/";
}

std::string UserConfigFolder() { return UserFolder("XDG_CONFIG_HOME", ".config"); }

std::string UserCacheFolder() { return UserFolder("XDG_CACHE_HOME", ".cache"); }

std::string UserRuntimeFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/' && IsPrivateFolderOfOurs(runtime))
    return runtime;
  const std::string fallback = UserCacheFolder() + "/vesk/runtime";
  return MakePrivateFolder(fallback) ? fallback : std::string();
}

bool MakePrivateFolder(const std::string& folder) {
  // An existing folder counts as success here and keeps its mode, hence the checks and the chmod
  // below.
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) return false;
  struct stat info {};
  // lstat does not follow a link, so a symbolic link under this name is refused.
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) return false;
  // Keeps just the owner's bits: 0755 becomes 0700.
  return (info.st_mode & 077) == 0 || chmod(folder.c_str(), info.st_mode & 0700) == 0;
}

}  // namespace vesk::glib
