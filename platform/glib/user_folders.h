// The user's own folders, for what the programs keep beside the key tree:
// never a folder that other users share.
#pragma once

#include <string>

namespace vesk::glib {

// HOME when it is an absolute path, else the home folder that the user
// database gives this user ("/" when it gives none).
std::string HomeFolder();
// XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::string UserConfigFolder();
// XDG_CACHE_HOME when it is an absolute path, else ~/.cache.
std::string UserCacheFolder();

// For locks, sockets and short-lived files: XDG_RUNTIME_DIR when it names a
// folder of this user that nobody else may enter; otherwise vesk/runtime in
// the user's cache folder, made private. Empty when neither can be had.
std::string UserRuntimeFolder();

// Makes `folder` (and any missing folder above it) with mode 0700, and
// narrows it to that when it is this user's and open wider. False when it
// cannot be made, is no folder, or belongs to another user.
bool MakePrivateFolder(const std::string& folder);

}  // namespace vesk::glib
