// Icon groups of Windows programs and libraries (PE and NE files), read
// straight from the file's bytes. Nothing here trusts a size or an offset
// found in the file: every read is checked against the bytes given.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace icons {

using Bytes = std::span<const std::uint8_t>;

enum class ExecutableFormat { PE, NE };

// One icon group resource: its name and its directory (GRPICONDIR bytes).
struct IconGroup {
  bool named = false;
  std::string name;      // UTF-8, for a named group
  std::uint16_t id = 0;  // for a numbered group
  Bytes directory;       // empty when the group's data lies outside the file
};

// One icon resource (RT_ICON): a DIB or a PNG stream.
struct IconResource {
  std::uint16_t id = 0;
  Bytes data;
};

struct ExecutableIcons {
  ExecutableFormat format = ExecutableFormat::PE;
  std::vector<IconGroup> groups;     // in resource-directory order
  std::vector<IconResource> images;  // sorted by id, one per id
};

// One picture of a group as its directory describes it, with its bytes.
struct GroupImage {
  std::uint8_t width = 0;  // 0 stands for 256
  std::uint8_t height = 0;
  std::uint8_t colorCount = 0;
  std::uint16_t planes = 0;
  std::uint16_t bitCount = 0;
  Bytes data;
};

// Longest group name kept, in UTF-16 units or bytes; names are only labels.
inline constexpr std::size_t kMaxGroupNameLength = 256;

// True when the bytes start like a DOS/Windows executable ("MZ").
bool HasExecutableSignature(Bytes head);

// The icon groups of a PE or NE file: named groups before numbered ones in
// PE, table order in NE. nullopt when the bytes are not a readable PE or NE
// file; a readable file without icons gives no groups.
std::optional<ExecutableIcons> ReadIconGroups(Bytes file);

// A group numbered by a negative icon index, the way icon indices name a
// resource id (-id); nullopt when there is none.
std::optional<std::size_t> GroupIndexOfId(const ExecutableIcons& icons, std::uint16_t id);

// The pictures of a group whose icon resources exist, in directory order.
std::vector<GroupImage> GroupImages(const ExecutableIcons& icons, const IconGroup& group);

}  // namespace icons
