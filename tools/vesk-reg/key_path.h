// Key paths as people and text files spell them: a root name, then key names
// separated by "\".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/registry/registry.h"

namespace vesk::regfile {

enum class Root { CurrentUser, LocalMachine };

struct KeyPath {
  Root root = Root::CurrentUser;
  std::string subKey;  // empty for the root itself
};

// Accepts HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE or the short HKCU and
// HKLM, in any case. Trailing separators are dropped; an empty key name
// between two separators makes the path invalid.
std::optional<KeyPath> ParseKeyPath(std::string_view text);

std::string_view RootName(Root root);  // always the long form
registry::Handle RootHandle(Root root);
std::string FullPath(const KeyPath& key);
KeyPath Child(const KeyPath& key, std::string_view name);

}  // namespace vesk::regfile
