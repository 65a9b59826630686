/*
 * Turns the spelling of a key into a root and a subkey path, and back again. ParseKeyPath leaves a
 * subKey with no separator at either end and none doubled, and FullPath and Child keep to that
 * form by joining with a single separator. Nothing is opened here, so a parsed key need not exist.
 */
#include "tools/vesk-reg/key_path.h"

#include <algorithm>
#include <cctype>

namespace vesk::regfile {
namespace {

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char can have for non-ASCII
           // bytes, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<Root> ParseRoot(std::string_view name) {
  if (EqualsAsciiNoCase(name, "HKEY_CURRENT_USER") || EqualsAsciiNoCase(name, "HKCU"))
    return Root::CurrentUser;
  if (EqualsAsciiNoCase(name, "HKEY_LOCAL_MACHINE") || EqualsAsciiNoCase(name, "HKLM"))
    return Root::LocalMachine;
  return std::nullopt;
}

}  // namespace

std::optional<KeyPath> ParseKeyPath(std::string_view text) {
  while (!text.empty() && text.back() == '\\') text.remove_suffix(1);
  const std::size_t separator = text.find('\\');
  const std::optional<Root> root = ParseRoot(text.substr(0, separator));
  if (!root) return std::nullopt;
  KeyPath key{*root, {}};
  if (separator == std::string_view::npos) return key;
  key.subKey = std::string(text.substr(separator + 1));
  if (key.subKey.empty() || key.subKey.front() == '\\' ||
      key.subKey.find("\\\\") != std::string::npos)
    return std::nullopt;
  return key;
}

std::string_view RootName(Root root) {
  return root == Root::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

registry::Handle RootHandle(Root root) {
  return root == Root::CurrentUser ? registry::HKEY_CURRENT_USER : registry::HKEY_LOCAL_MACHINE;
}

std::string FullPath(const KeyPath& key) {
  std::string path(RootName(key.root));
  if (!key.subKey.empty()) path += '\\' + key.subKey;
  return path;
}

KeyPath Child(const KeyPath& key, std::string_view name) {
  KeyPath child = key;
  // A child of the root gets no leading separator.
  if (!child.subKey.empty()) child.subKey += '\\';
  child.subKey += name;
  return child;
}

}  // namespace vesk::regfile
