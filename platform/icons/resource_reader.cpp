/*
 * Reads the icon and icon-group resources out of a PE or NE file held in memory. ReadIconGroups
 * checks the MZ signature, follows the offset at 0x3C to the newer header and hands over to ReadPe
 * or ReadNe, which both fill an ExecutableIcons. GroupImages then joins a group's directory to the
 * icon resources by id, relying on the sorted list that SortImagesById leaves. The results are
 * spans into the caller's bytes, so those bytes must outlive them.
 */
#include "platform/icons/resource_reader.h"

#include <algorithm>

#include "platform/icons/byte_reader.h"

namespace icons {
namespace {

constexpr std::uint16_t kIconType = 3;
constexpr std::uint16_t kGroupIconType = 14;
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::uint16_t kNeIntegerId = 0x8000;

// Expects a code point up to 0x10FFFF that is not a surrogate; the callers see to that, as nothing
// is checked here. 0xE9, for example, takes the second branch and gives 0xC3 0xA9.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// UTF-16LE units to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(ByteReader& reader, std::uint64_t offset, std::size_t units) {
  std::string out;
  for (std::size_t i = 0; i < units; ++i) {
    std::uint32_t unit = reader.U16(offset + 2 * i);
    // The bound on i + 1 keeps the pair inside the given units, so a high surrogate cut off by the
    // length limit counts as a lone one.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units) {
      const std::uint32_t low = reader.U16(offset + 2 * (i + 1));
      if (low >= 0xDC00 && low < 0xE000) {
        // 0xD83D followed by 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the low half is then
        // skipped.
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;
    AppendUtf8(out, unit);
  }
  return out;
}

// Resource names of NE files are in the Windows code page; read as Latin-1.
std::string Latin1ToUtf8(Bytes bytes) {
  std::string out;
  for (const std::uint8_t b : bytes) AppendUtf8(out, b);
  return out;
}

// GroupImages searches this list with lower_bound and needs ascending ids. The stable sort keeps
// equal ids in file order, so ids 5, 2, 5 become 2 and the earlier 5.
void SortImagesById(std::vector<IconResource>& images) {
  // The first resource of an id wins, as a lookup by id finds it first.
  std::stable_sort(images.begin(), images.end(),
                   [](const IconResource& a, const IconResource& b) { return a.id < b.id; });
  images.erase(std::unique(images.begin(), images.end(),
                           [](const IconResource& a, const IconResource& b) { return a.id == b.id; }),
               images.end());
}

// ---- PE ----

struct Section {
  std::uint32_t virtualAddress = 0;
  std::uint32_t virtualSize = 0;
  std::uint32_t rawSize = 0;
  std::uint32_t rawPointer = 0;
};

// Maps RVAs, which are addresses in the loaded image, to positions in the file through the section
// table.
struct PeFile {
  Bytes file;
  std::vector<Section> sections;

  // The bytes from an RVA to the end of its section's data in the file.
  Bytes From(std::uint32_t rva) const {
    for (const Section& s : sections) {
      if (rva < s.virtualAddress) continue;
      const std::uint64_t into = rva - s.virtualAddress;
      // Addresses past the raw data have no bytes in the file. With virtualAddress 0x1000,
      // rawPointer 0x400 and rawSize 0x200, RVA 0x1010 starts at 0x410 and the span ends at 0x600.
      if (into >= s.rawSize) continue;
      const std::uint64_t start = std::uint64_t{s.rawPointer} + into;
      if (start >= file.size()) return {};
      // A section cut short by the end of the file gives what is left of it; the 64-bit sum cannot
      // wrap.
      const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{s.rawPointer} + s.rawSize, file.size());
      return file.subspan(start, end - start);
    }
    return {};
  }

  // Exactly length bytes at an RVA, or empty when they are not all in the file.
  Bytes At(std::uint32_t rva, std::uint32_t length) const {
    const Bytes rest = From(rva);
    if (length == 0 || rest.size() < length) return {};
    return rest.first(length);
  }
};

struct DirectoryEntry {
  bool named = false;
  std::uint32_t nameOrId = 0;  // offset of the name string, or the id
  bool subdirectory = false;
  std::uint32_t offset = 0;  // of the subdirectory or the data entry
};

// The reader is taken by value: a bad directory must not mark the others failed.
std::optional<std::vector<DirectoryEntry>> ReadDirectory(ByteReader rsrc, std::uint32_t offset) {
  // Named and numbered entries are counted separately but stored in one run after the 16-byte
  // header, 8 bytes each.
  const std::uint64_t count = std::uint64_t{rsrc.U16(offset + 12)} + rsrc.U16(offset + 14);
  // Checked before the reserve, so a false count cannot ask for more memory than the bytes present
  // justify.
  if (rsrc.failed() || !rsrc.Has(std::uint64_t{offset} + 16, count * 8)) return std::nullopt;
  std::vector<DirectoryEntry> entries;
  entries.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t at = std::uint64_t{offset} + 16 + 8 * i;
    const std::uint32_t name = rsrc.U32(at);
    const std::uint32_t target = rsrc.U32(at + 4);
    // The top bit of each word is a flag and the other 31 bits are the value: a target of
    // 0x80000030 is a subdirectory at offset 0x30.
    entries.push_back({(name & kHighBit) != 0, name & ~kHighBit, (target & kHighBit) != 0, target & ~kHighBit});
  }
  return entries;
}

// The data of the first language of a named or numbered resource.
Bytes FirstLanguageData(const PeFile& pe, ByteReader rsrc, const DirectoryEntry& entry) {
  // An entry that points straight at its data, with no language level between, is accepted too.
  std::uint32_t dataEntry = entry.offset;
  if (entry.subdirectory) {
    const auto languages = ReadDirectory(rsrc, entry.offset);
    if (!languages) return {};
    // Only a leaf will do. Deeper subdirectories are not followed, so a directory that refers back
    // to itself cannot cause a loop.
    const auto leaf = std::find_if(languages->begin(), languages->end(),
                                   [](const DirectoryEntry& e) { return !e.subdirectory; });
    if (leaf == languages->end()) return {};
    dataEntry = leaf->offset;
  }
  // The tree's own offsets count from the start of the resource data, but a data entry holds an
  // RVA, so it has to go through the section table.
  const std::uint32_t rva = rsrc.U32(dataEntry);
  const std::uint32_t size = rsrc.U32(std::uint64_t{dataEntry} + 4);
  if (rsrc.failed()) return {};
  return pe.At(rva, size);
}

std::optional<DirectoryEntry> FindType(const std::vector<DirectoryEntry>& types, std::uint16_t type) {
  for (const DirectoryEntry& e : types)
    if (!e.named && e.nameOrId == type && e.subdirectory) return e;
  return std::nullopt;
}

// Gives nullopt for broken headers or a broken type, icon or group directory, and an empty result
// when there is no resource table. A single bad icon or group does not fail the file.
std::optional<ExecutableIcons> ReadPe(Bytes file, std::uint32_t peOffset) {
  ByteReader r(file);
  // The COFF header follows the four signature bytes and is 20 bytes long; the optional header
  // comes right after it.
  const std::uint64_t coff = std::uint64_t{peOffset} + 4;
  const std::uint16_t sectionCount = r.U16(coff + 2);
  const std::uint16_t optionalSize = r.U16(coff + 16);
  const std::uint64_t optional = coff + 20;
  const std::uint16_t magic = r.U16(optional);
  if (r.failed()) return std::nullopt;

  std::uint64_t directories = 0;
  std::uint64_t directoryCountField = 0;
  // 0x10b marks PE32 and 0x20b PE32+, whose wider fields move the data directories 16 bytes
  // further on.
  if (magic == 0x10b) {
    directoryCountField = 92;
    directories = 96;
  } else if (magic == 0x20b) {
    directoryCountField = 108;
    directories = 112;
  } else {
    return std::nullopt;
  }

  ExecutableIcons result;
  result.format = ExecutableFormat::PE;
  // Index 2 of the data directories is the resource table.
  const std::uint32_t directoryCount = r.U32(optional + directoryCountField);
  if (r.failed()) return std::nullopt;
  // The optional header must reach past three 8-byte directory entries, which for PE32 means at
  // least 96 + 24 = 120 bytes.
  if (directoryCount <= 2 || optionalSize < directories + 3 * 8) return result;
  const std::uint32_t resourceRva = r.U32(optional + directories + 16);
  if (r.failed()) return std::nullopt;
  if (resourceRva == 0) return result;

  PeFile pe{file, {}};
  // The section table is found by the stated size of the optional header, as that size varies
  // between files.
  const std::uint64_t table = optional + optionalSize;
  if (!r.Has(table, std::uint64_t{sectionCount} * 40)) return std::nullopt;
  pe.sections.reserve(sectionCount);
  for (std::uint64_t i = 0; i < sectionCount; ++i) {
    const std::uint64_t s = table + 40 * i;
    // The file stores the virtual size before the virtual address, the reverse of Section's
    // fields, hence 12 before 8.
    pe.sections.push_back({r.U32(s + 12), r.U32(s + 8), r.U32(s + 16), r.U32(s + 20)});
  }

  // Runs to the end of the section's data rather than to the size the data directory states;
  // offset 0 of it is the type directory.
  const Bytes rsrcBytes = pe.From(resourceRva);
  if (rsrcBytes.empty()) return std::nullopt;
  ByteReader rsrc(rsrcBytes);
  const auto types = ReadDirectory(rsrc, 0);
  if (!types) return std::nullopt;

  if (const auto iconType = FindType(*types, kIconType)) {
    const auto entries = ReadDirectory(rsrc, iconType->offset);
    if (!entries) return std::nullopt;
    for (const DirectoryEntry& e : *entries) {
      // Group directories refer to icons by 16-bit number, so other entries could not be found,
      // and the cast below would give a larger id the number of another icon.
      if (e.named || e.nameOrId > 0xFFFF) continue;
      const Bytes data = FirstLanguageData(pe, rsrc, e);
      if (!data.empty()) result.images.push_back({static_cast<std::uint16_t>(e.nameOrId), data});
    }
    SortImagesById(result.images);
  }

  if (const auto groupType = FindType(*types, kGroupIconType)) {
    const auto entries = ReadDirectory(rsrc, groupType->offset);
    if (!entries) return std::nullopt;
    result.groups.reserve(entries->size());
    for (const DirectoryEntry& e : *entries) {
      IconGroup group;
      group.named = e.named;
      if (e.named) {
        // A copy, so that a bad name leaves the group unnamed without marking rsrc failed for the
        // groups after it.
        ByteReader names = rsrc;
        const std::size_t length = std::min<std::size_t>(names.U16(e.nameOrId), kMaxGroupNameLength);
        if (!names.failed() && names.Has(std::uint64_t{e.nameOrId} + 2, 2 * std::uint64_t{length}))
          group.name = Utf16ToUtf8(names, std::uint64_t{e.nameOrId} + 2, length);
      } else {
        group.id = static_cast<std::uint16_t>(e.nameOrId);
      }
      group.directory = FirstLanguageData(pe, rsrc, e);
      // Kept even when its directory is empty, so that the groups after it keep their index.
      result.groups.push_back(std::move(group));
    }
  }
  return result;
}

// ---- NE ----

std::optional<ExecutableIcons> ReadNe(Bytes file, std::uint32_t neOffset) {
  ByteReader r(file);
  // Both offsets count from the NE header, not from the start of the file.
  const std::uint16_t resourceTable = r.U16(std::uint64_t{neOffset} + 0x24);
  const std::uint16_t residentNames = r.U16(std::uint64_t{neOffset} + 0x26);
  if (r.failed()) return std::nullopt;

  ExecutableIcons result;
  result.format = ExecutableFormat::NE;
  // The resident-name table follows the resource table; equal offsets mean
  // the file has no resources.
  if (resourceTable == residentNames) return result;

  const std::uint64_t table = std::uint64_t{neOffset} + resourceTable;
  const std::uint16_t alignShift = r.U16(table);
  // With a shift of at most 24, a 16-bit value stays below 2^40, so the shifted start and length
  // below cannot overflow.
  if (r.failed() || alignShift > 24) return std::nullopt;

  std::uint64_t at = table + 2;
  // Type blocks follow one another until a type of 0. Each pass moves on by at least 8 bytes, so a
  // table without that end mark stops at a failed read.
  for (;;) {
    const std::uint16_t type = r.U16(at);
    if (r.failed()) return std::nullopt;
    if (type == 0) break;
    const std::uint16_t count = r.U16(at + 2);
    at += 8;
    if (r.failed() || !r.Has(at, std::uint64_t{count} * 12)) return std::nullopt;
    for (std::uint64_t i = 0; i < count; ++i, at += 12) {
      // Offsets and lengths are in units of the alignment: with a shift of 4, 0x120 means byte
      // 0x1200.
      const std::uint64_t start = std::uint64_t{r.U16(at)} << alignShift;
      const std::uint64_t length = std::uint64_t{r.U16(at + 2)} << alignShift;
      const std::uint16_t id = r.U16(at + 6);
      // The length is rounded up to the alignment, so the last resource may
      // legitimately run past the end of the file.
      Bytes data;
      if (start < file.size()) data = file.subspan(start, std::min<std::uint64_t>(length, file.size() - start));

      // Integer types and ids carry the top bit, so icons have type 0x8003 and id 0x8005 is kept
      // as 5.
      if (type == (kNeIntegerId | kIconType) && (id & kNeIntegerId)) {
        if (!data.empty()) result.images.push_back({static_cast<std::uint16_t>(id & ~kNeIntegerId), data});
      } else if (type == (kNeIntegerId | kGroupIconType)) {
        IconGroup group;
        group.directory = data;
        if (id & kNeIntegerId) {
          group.id = static_cast<std::uint16_t>(id & ~kNeIntegerId);
        } else {
          // A name: a length byte and that many characters, from the table's start.
          group.named = true;
          // A separate reader, so that a bad name does not mark r failed and end the whole table.
          ByteReader names(file);
          const std::uint8_t length = names.U8(table + id);
          const Bytes text = names.Slice(table + id + 1, length);
          if (!names.failed()) group.name = Latin1ToUtf8(text);
        }
        result.groups.push_back(std::move(group));
      }
    }
  }
  SortImagesById(result.images);
  return result;
}

}  // namespace

bool HasExecutableSignature(Bytes head) { return head.size() >= 2 && head[0] == 'M' && head[1] == 'Z'; }

std::optional<ExecutableIcons> ReadIconGroups(Bytes file) {
  if (!HasExecutableSignature(file)) return std::nullopt;
  ByteReader r(file);
  const std::uint32_t newHeader = r.U32(0x3C);
  const std::uint8_t first = r.U8(newHeader);
  const std::uint8_t second = r.U8(std::uint64_t{newHeader} + 1);
  if (r.failed()) return std::nullopt;
  if (first == 'P' && second == 'E' && r.U16(std::uint64_t{newHeader} + 2) == 0 && !r.failed())
    return ReadPe(file, newHeader);
  if (first == 'N' && second == 'E') return ReadNe(file, newHeader);
  return std::nullopt;
}

// The result is a position in icons.groups, where named groups count as well but never match.
std::optional<std::size_t> GroupIndexOfId(const ExecutableIcons& icons, std::uint16_t id) {
  for (std::size_t i = 0; i < icons.groups.size(); ++i)
    if (!icons.groups[i].named && icons.groups[i].id == id) return i;
  return std::nullopt;
}

// Entries whose icon is not in icons.images are left out, so positions here can differ from those
// in the directory.
std::vector<GroupImage> GroupImages(const ExecutableIcons& icons, const IconGroup& group) {
  ByteReader r(group.directory);
  const std::uint16_t count = r.U16(4);
  if (r.failed()) return {};
  // Only the entries that are wholly inside the group's data.
  const std::uint64_t fits = (r.size() - 6) / 14;
  // A 6-byte header precedes 14-byte entries: 40 bytes hold (40 - 6) / 14 = 2 of them, even if the
  // count says 5. The successful read at 4 means the subtraction cannot go below zero.
  const std::uint64_t entries = std::min<std::uint64_t>(count, fits);

  std::vector<GroupImage> images;
  images.reserve(entries);
  for (std::uint64_t i = 0; i < entries; ++i) {
    const std::uint64_t at = 6 + 14 * i;
    GroupImage image;
    image.width = r.U8(at);
    image.height = r.U8(at + 1);
    image.colorCount = r.U8(at + 2);
    image.planes = r.U16(at + 4);
    image.bitCount = r.U16(at + 6);
    const std::uint16_t id = r.U16(at + 12);
    const auto found = std::lower_bound(icons.images.begin(), icons.images.end(), id,
                                        [](const IconResource& res, std::uint16_t key) { return res.id < key; });
    if (found == icons.images.end() || found->id != id) continue;
    image.data = found->data;
    images.push_back(image);
  }
  return images;
}

}  // namespace icons
