// Icon groups of Windows programs and libraries (PE and NE files), read from
// the file in bounded pieces: the headers, the section table, the resource
// directories, and then only the resources a caller asks for. Nothing here
// trusts a size or an offset found in the file.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/icons/formats/byte_source.h"

namespace vesk::icons {

enum class ExecutableFormat { PE, NE };

// Where a resource's bytes are. An NE file's table says so at once; in a PE
// file a directory entry leads to them, followed only when they are wanted.
struct ResourceRef {
  std::uint64_t offset = 0;   // NE: in the file; PE: of the entry's target in the resource section
  std::uint64_t size = 0;     // NE only
  bool subdirectory = false;  // PE only: the target is a directory of languages
};

// One icon group resource (RT_GROUP_ICON), by name or by number.
struct IconGroup {
  bool named = false;
  std::uint16_t id = 0;  // for a numbered group
  ResourceRef data;
};

// One icon resource (RT_ICON): a DIB or a PNG stream.
struct IconResource {
  std::uint16_t id = 0;
  ResourceRef data;
};

// A PE section as the file maps it.
struct Section {
  std::uint32_t virtualAddress = 0;
  std::uint32_t rawSize = 0;
  std::uint32_t rawPointer = 0;
};

struct ExecutableIcons {
  ExecutableFormat format = ExecutableFormat::PE;
  std::vector<IconGroup> groups;     // in resource-directory order
  std::vector<IconResource> images;  // sorted by id, one per id
  // PE only: the sections by virtual address, and the resource section from
  // its root directory to the end of its bytes in the file.
  std::vector<Section> sections;
  std::uint64_t resourceStart = 0;
  std::uint64_t resourceLength = 0;
};

// One picture of a group as its directory describes it.
struct GroupEntry {
  std::uint8_t width = 0;  // 0 stands for 256
  std::uint8_t height = 0;
  std::uint8_t colorCount = 0;
  std::uint16_t planes = 0;
  std::uint16_t bitCount = 0;
  std::uint16_t id = 0;  // of its icon resource
};

// Most pictures of a group looked at; real groups hold a few dozen at most.
inline constexpr std::size_t kMostPicturesPerGroup = 256;

// True when the bytes start like a DOS/Windows executable ("MZ").
bool HasExecutableSignature(Bytes head);

// The icon groups of a PE or NE file: named groups before numbered ones in
// PE, table order in NE. nullopt when the file is not a readable PE or NE
// file; a readable file without icons gives no groups.
std::optional<ExecutableIcons> ReadIconGroups(const ByteSource& file);

// A group numbered by a negative icon index, the way icon indices name a
// resource id (-id); nullopt when there is none.
std::optional<std::size_t> GroupIndexOfId(const ExecutableIcons& icons, std::uint16_t id);

// The first kMostPicturesPerGroup pictures of a group whose icon resource
// exists, in directory order; none when the group's data cannot be read.
std::vector<GroupEntry> ReadGroupEntries(const ByteSource& file, const ExecutableIcons& icons,
                                         const IconGroup& group);

// The bytes of the icon resource with that id; nullopt when there is none,
// it is larger than most bytes, or its bytes cannot be read.
std::optional<std::vector<std::uint8_t>> ReadIconPicture(const ByteSource& file, const ExecutableIcons& icons,
                                                         std::uint16_t id, std::uint64_t most);

}  // namespace vesk::icons
