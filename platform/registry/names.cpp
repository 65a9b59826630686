/*
 * Refuses names, key paths and values that break the size or UTF-8 rules, and gives names the
 * folded form they are looked up by. A path is split first and its parts then go through the name
 * check one by one; a value is measured before its text is tested. No state is kept between calls.
 */
#include "platform/registry/names.h"

#include <glib.h>

#include "platform/registry/registry.h"

namespace vesk::registry {
namespace {

bool IsUtf8(std::string_view text) {
  return g_utf8_validate_len(text.data(), text.size(), nullptr);
}

// A text of the store may hold NULs (its terminator, or a list of texts);
// what lies between them must be UTF-8.
bool IsUtf8Text(std::string_view bytes) {
  // For "ab\0cd\0" this tests "ab", "cd" and then the empty rest, which passes.
  for (;;) {
    const std::size_t nul = bytes.find('\0');
    if (!IsUtf8(bytes.substr(0, nul))) return false;
    if (nul == std::string_view::npos) return true;
    bytes.remove_prefix(nul + 1);
  }
}

}  // namespace

Refusal CheckName(std::string_view name) {
  if (!IsUtf8(name)) return Refusal::NotUtf8;
  // The limit counts characters, not bytes: "éé" is 2 long in 4 bytes. Counting needs valid UTF-8,
  // so the test above comes first.
  if (g_utf8_strlen(name.data(), static_cast<gssize>(name.size())) > static_cast<glong>(kMaxNameLength))
    return Refusal::NameTooLong;
  return Refusal::None;
}

Refusal CheckKeyPath(std::string_view path) {
  const auto parts = detail::SplitPath(path);
  if (parts.size() > static_cast<std::size_t>(kMaxKeyDepth)) return Refusal::TooDeep;
  for (std::string_view part : parts)
    if (Refusal refusal = CheckName(part); refusal != Refusal::None) return refusal;
  return Refusal::None;
}

Refusal CheckValue(std::uint32_t type, const std::uint8_t* data, std::uint32_t size) {
  if (size > kMaxValueSize) return Refusal::ValueTooLarge;
  if (type == REG_SZ && size > 0 && !IsUtf8Text({reinterpret_cast<const char*>(data), size}))
    return Refusal::NotUtf8;
  return Refusal::None;
}

namespace detail {

std::string FoldName(std::string_view name) {
  if (IsUtf8(name)) {
    gchar* folded = g_utf8_casefold(name.data(), static_cast<gssize>(name.size()));
    std::string result(folded);
    g_free(folded);
    return result;
  }
  std::string result(name);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // "\A\\B" gives A and B: where end equals start, nothing lies between two separators.
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace detail
}  // namespace vesk::registry
