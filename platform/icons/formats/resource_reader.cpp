/*
 * Finds the icon resources of PE and NE executables and reads them in bounded pieces through
 * ByteSource. ReadIconGroups follows the DOS header to the newer one and lets ReadPe or ReadNe
 * fill an ExecutableIcons with groups in file order and images sorted by id. ReadGroupEntries and
 * ReadIconPicture then take that result together with the same file, and Locate turns a stored
 * reference into a file range. For NE the range is already stored; for PE it is worked out on
 * demand through the data entry and the section table.
 */
#include "platform/icons/formats/resource_reader.h"

#include <algorithm>

#include "platform/icons/formats/byte_reader.h"

namespace vesk::icons {
namespace {

constexpr std::uint16_t kIconType = 3;
constexpr std::uint16_t kGroupIconType = 14;
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::uint16_t kNeIntegerId = 0x8000;
// Resources have one language or a few: the first of them that is data wins.
constexpr std::size_t kMostLanguagesLooked = 16;
constexpr std::size_t kGroupHeaderSize = 6;
// An entry here ends in a 16-bit resource id where an .ico entry has a 32-bit file offset, hence
// 14 bytes instead of 16.
constexpr std::size_t kGroupEntrySize = 14;

// Where bytes lie in the file.
struct Extent {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

void SortImagesById(std::vector<IconResource>& images) {
  // The first resource of an id wins, as a lookup by id finds it first.
  const auto byId = [](const IconResource& a, const IconResource& b) { return a.id < b.id; };
  // A stable sort keeps the earlier of two equal ids in front, and unique keeps the front one.
  // FindImage's binary search depends on this order.
  if (!std::is_sorted(images.begin(), images.end(), byId)) std::stable_sort(images.begin(), images.end(), byId);
  images.erase(std::unique(images.begin(), images.end(),
                           [](const IconResource& a, const IconResource& b) { return a.id == b.id; }),
               images.end());
}

// ---- PE ----

// The bytes from an RVA to the end of its section's data in the file; the
// section is found by binary search, as the sections are sorted.
std::optional<Extent> FromRva(const ExecutableIcons& pe, std::uint64_t fileSize, std::uint32_t rva) {
  // The search finds the first section above the RVA, and the one before it is the candidate. With
  // sections at 0x1000 and 0x3000, RVA 0x1800 stops at the second and steps back to the first,
  // 0x800 bytes into it.
  const auto after = std::upper_bound(pe.sections.begin(), pe.sections.end(), rva,
                                      [](std::uint32_t key, const Section& s) { return key < s.virtualAddress; });
  // An RVA below the first section, or an empty table, leaves no section to step back to.
  if (after == pe.sections.begin()) return std::nullopt;
  const Section& s = *std::prev(after);
  const std::uint64_t into = rva - s.virtualAddress;
  // Only rawSize bytes of a section are stored in the file; an address beyond them has no bytes to
  // read.
  if (into >= s.rawSize) return std::nullopt;
  const std::uint64_t start = std::uint64_t{s.rawPointer} + into;
  const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{s.rawPointer} + s.rawSize, fileSize);
  if (start >= end) return std::nullopt;
  return Extent{start, end - start};
}

// Bytes at an offset into the resource section.
std::optional<std::vector<std::uint8_t>> ReadResource(const ByteSource& file, const ExecutableIcons& pe,
                                                      std::uint64_t offset, std::uint64_t length) {
  // Keeps reads inside the section data that holds the resources, even where the file itself goes
  // on.
  if (offset > pe.resourceLength || length > pe.resourceLength - offset) return std::nullopt;
  return file.Read(pe.resourceStart + offset, length);
}

struct DirectoryEntry {
  bool named = false;
  std::uint32_t nameOrId = 0;  // offset of the name string, or the id
  bool subdirectory = false;
  std::uint32_t offset = 0;  // of the subdirectory or the data entry
};

// The first `most` entries of a resource directory.
std::optional<std::vector<DirectoryEntry>> ReadDirectory(const ByteSource& file, const ExecutableIcons& pe,
                                                         std::uint32_t offset, std::size_t most) {
  const auto header = ReadResource(file, pe, offset, 16);
  if (!header) return std::nullopt;
  ByteReader h(*header);
  // Named entries and id entries have separate counts and follow each other in one array. Two full
  // 16-bit counts make 131070 entries, or 1048560 bytes, which is still below kLargestRead.
  const std::uint64_t count = std::min<std::uint64_t>(std::uint64_t{h.U16(12)} + h.U16(14), most);
  const auto bytes = ReadResource(file, pe, std::uint64_t{offset} + 16, count * 8);
  if (!bytes) return std::nullopt;
  ByteReader r(*bytes);
  std::vector<DirectoryEntry> entries;
  entries.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint32_t name = r.U32(8 * i);
    const std::uint32_t target = r.U32(8 * i + 4);
    // The high bit of each word is a flag and the rest its value: a target of 0x80000100 is a
    // subdirectory at 0x100, counted from the start of the resource data.
    entries.push_back({(name & kHighBit) != 0, name & ~kHighBit, (target & kHighBit) != 0, target & ~kHighBit});
  }
  return entries;
}

std::optional<DirectoryEntry> FindType(const std::vector<DirectoryEntry>& types, std::uint16_t type) {
  // A type entry that points straight at data is passed over, since callers read the result as a
  // directory.
  for (const DirectoryEntry& e : types)
    if (!e.named && e.nameOrId == type && e.subdirectory) return e;
  return std::nullopt;
}

// Where the data of the first language of a resource lies in the file.
std::optional<Extent> LocatePe(const ByteSource& file, const ExecutableIcons& pe, const ResourceRef& ref) {
  std::uint64_t dataEntry = ref.offset;
  // A resource may point at its data entry directly or at a directory of languages, which takes
  // one more step.
  if (ref.subdirectory) {
    const auto languages = ReadDirectory(file, pe, static_cast<std::uint32_t>(ref.offset), kMostLanguagesLooked);
    if (!languages) return std::nullopt;
    const auto leaf = std::find_if(languages->begin(), languages->end(),
                                   [](const DirectoryEntry& e) { return !e.subdirectory; });
    if (leaf == languages->end()) return std::nullopt;
    dataEntry = leaf->offset;
  }
  // The data entry gives its position as an RVA, unlike the directory offsets, so it has to go
  // through the section table.
  const auto entry = ReadResource(file, pe, dataEntry, 8);
  if (!entry) return std::nullopt;
  ByteReader r(*entry);
  const std::uint32_t rva = r.U32(0);
  const std::uint32_t size = r.U32(4);
  const auto rest = FromRva(pe, file.size(), rva);
  // A size that runs past the section's stored bytes is refused rather than cut, so a located PE
  // resource is complete.
  if (!rest || size == 0 || size > rest->size) return std::nullopt;
  return Extent{rest->offset, size};
}

std::vector<Section> SortedSections(Bytes table) {
  ByteReader r(table);
  std::vector<Section> sections;
  sections.reserve(table.size() / 40);
  // Each header takes 40 bytes, with the virtual address at 12, the raw size at 16 and the raw
  // pointer at 20.
  for (std::uint64_t s = 0; s + 40 <= table.size(); s += 40)
    sections.push_back({r.U32(s + 12), r.U32(s + 16), r.U32(s + 20)});
  // A lookup takes the section of the highest address at or below an RVA.
  const auto byAddress = [](const Section& a, const Section& b) { return a.virtualAddress < b.virtualAddress; };
  if (!std::is_sorted(sections.begin(), sections.end(), byAddress))
    std::stable_sort(sections.begin(), sections.end(), byAddress);
  return sections;
}

std::optional<ExecutableIcons> ReadPe(const ByteSource& file, std::uint32_t peOffset) {
  // The COFF header follows the four signature bytes.
  const std::uint64_t coff = std::uint64_t{peOffset} + 4;
  const auto coffHeader = file.Read(coff, 20);
  if (!coffHeader) return std::nullopt;
  ByteReader c(*coffHeader);
  const std::uint16_t sectionCount = c.U16(2);
  const std::uint16_t optionalSize = c.U16(16);
  const std::uint64_t optional = coff + 20;
  // Enough of the optional header for the resource table's entry.
  const auto optionalHeader = file.ReadUpTo(optional, 112 + 3 * 8);
  if (!optionalHeader) return std::nullopt;
  ByteReader r(*optionalHeader);
  const std::uint16_t magic = r.U16(0);
  if (r.failed()) return std::nullopt;

  std::uint64_t directories = 0;
  std::uint64_t directoryCountField = 0;
  // The two magic values are PE32 and PE32+. The wider fields of the second move its data
  // directories from 96 to 112, and the count stands four bytes before them in both.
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
  const std::uint32_t directoryCount = r.U32(directoryCountField);
  if (r.failed()) return std::nullopt;
  // Too few directories, or an optional header that ends before the third, means a program without
  // resources. That is an empty result, not a failure; for PE32 the header needs 96 + 24 = 120
  // bytes.
  if (directoryCount <= 2 || optionalSize < directories + 3 * 8) return result;
  const std::uint32_t resourceRva = r.U32(directories + 16);
  if (r.failed()) return std::nullopt;
  if (resourceRva == 0) return result;

  // The section table starts where the optional header ends by its stated size, not after the part
  // read above.
  const auto table = file.Read(optional + optionalSize, std::uint64_t{sectionCount} * 40);
  if (!table) return std::nullopt;
  result.sections = SortedSections(*table);
  // The sections must be set before this call, as FromRva searches them. The extent found here
  // becomes the window that ReadResource enforces.
  const auto resources = FromRva(result, file.size(), resourceRva);
  if (!resources) return std::nullopt;
  result.resourceStart = resources->offset;
  result.resourceLength = resources->size;

  // The tree has its types at the root, at offset 0, then the resources of each type, then their
  // languages.
  const auto types = ReadDirectory(file, result, 0, SIZE_MAX);
  if (!types) return std::nullopt;

  if (const auto iconType = FindType(*types, kIconType)) {
    const auto entries = ReadDirectory(file, result, iconType->offset, SIZE_MAX);
    if (!entries) return std::nullopt;
    result.images.reserve(entries->size());
    // Group entries refer to images by 16-bit id, so named images and larger ids could not be
    // looked up and are left out. The size stays 0 because LocatePe reads it from the data entry.
    for (const DirectoryEntry& e : *entries)
      if (!e.named && e.nameOrId <= 0xFFFF)
        result.images.push_back({static_cast<std::uint16_t>(e.nameOrId), {e.offset, 0, e.subdirectory}});
    SortImagesById(result.images);
  }

  if (const auto groupType = FindType(*types, kGroupIconType)) {
    const auto entries = ReadDirectory(file, result, groupType->offset, SIZE_MAX);
    if (!entries) return std::nullopt;
    result.groups.reserve(entries->size());
    // Groups are not sorted, so an index into them follows the order of the directory.
    for (const DirectoryEntry& e : *entries)
      result.groups.push_back({e.named, static_cast<std::uint16_t>(e.named ? 0 : e.nameOrId),
                               {e.offset, 0, e.subdirectory}});
  }
  return result;
}

// ---- NE ----

// The resource table follows the header within the reach of the header's
// 16-bit offsets, and its names within the reach of the table's.
constexpr std::uint64_t kNeTableWindow = 0x10000;

std::optional<ExecutableIcons> ReadNe(const ByteSource& file, std::uint32_t neOffset) {
  // 0x28 bytes reach just past the two 16-bit offsets at 0x24 and 0x26.
  const auto header = file.Read(neOffset, 0x28);
  if (!header) return std::nullopt;
  ByteReader h(*header);
  const std::uint16_t resourceTable = h.U16(0x24);
  const std::uint16_t residentNames = h.U16(0x26);

  ExecutableIcons result;
  result.format = ExecutableFormat::NE;
  // The resident-name table follows the resource table; equal offsets mean
  // the file has no resources.
  if (resourceTable == residentNames) return result;

  const auto table = file.ReadUpTo(std::uint64_t{neOffset} + resourceTable, kNeTableWindow);
  if (!table) return std::nullopt;
  ByteReader r(*table);
  const std::uint16_t alignShift = r.U16(0);
  // The limit keeps shifted values small: 16 bits moved by at most 24 stay below 2^40.
  if (r.failed() || alignShift > 24) return std::nullopt;

  std::uint64_t at = 2;
  // Each block is an 8-byte header followed by count records of 12 bytes, and a type of 0 ends the
  // list. A table that stops before that 0 fails the read and the whole parse.
  for (;;) {
    const std::uint16_t type = r.U16(at);
    if (r.failed()) return std::nullopt;
    if (type == 0) break;
    const std::uint16_t count = r.U16(at + 2);
    at += 8;
    if (r.failed() || !r.Has(at, std::uint64_t{count} * 12)) return std::nullopt;
    for (std::uint64_t i = 0; i < count; ++i, at += 12) {
      // Offsets and lengths are in units of 1 << alignShift: with a shift of 4, a stored 0x120
      // means byte 0x1200 of the file.
      const std::uint64_t start = std::uint64_t{r.U16(at)} << alignShift;
      const std::uint64_t length = std::uint64_t{r.U16(at + 2)} << alignShift;
      const std::uint16_t id = r.U16(at + 6);
      // The length is rounded up to the alignment, so the last resource may
      // legitimately run past the end of the file.
      ResourceRef data;
      if (start < file.size()) data = {start, std::min<std::uint64_t>(length, file.size() - start), false};

      // The high bit marks a number instead of a name, so type 0x8003 is an icon and id 0x8001 is
      // image 1.
      if (type == (kNeIntegerId | kIconType) && (id & kNeIntegerId)) {
        // Empty images are dropped before duplicates are removed, so one cannot win over a later
        // image of the same id that has bytes.
        if (data.size > 0) result.images.push_back({static_cast<std::uint16_t>(id & ~kNeIntegerId), data});
      } else if (type == (kNeIntegerId | kGroupIconType)) {
        const bool named = (id & kNeIntegerId) == 0;
        result.groups.push_back({named, static_cast<std::uint16_t>(named ? 0 : id & ~kNeIntegerId), data});
      }
    }
  }
  // Sorting waits until the blocks are all read, as more than one of them may add images.
  SortImagesById(result.images);
  return result;
}

std::optional<Extent> Locate(const ByteSource& file, const ExecutableIcons& icons, const ResourceRef& ref) {
  if (icons.format == ExecutableFormat::PE) return LocatePe(file, icons, ref);
  // NE references were cut to the file when the table was read; size 0 means there are no bytes to
  // fetch.
  if (ref.size == 0) return std::nullopt;
  return Extent{ref.offset, ref.size};
}

const IconResource* FindImage(const ExecutableIcons& icons, std::uint16_t id) {
  const auto found = std::lower_bound(icons.images.begin(), icons.images.end(), id,
                                      [](const IconResource& res, std::uint16_t key) { return res.id < key; });
  return found != icons.images.end() && found->id == id ? &*found : nullptr;
}

}  // namespace

bool HasExecutableSignature(Bytes head) { return head.size() >= 2 && head[0] == 'M' && head[1] == 'Z'; }

std::optional<ExecutableIcons> ReadIconGroups(const ByteSource& file) {
  const auto dos = file.Read(0, 0x40);
  if (!dos || !HasExecutableSignature(*dos)) return std::nullopt;
  const std::uint32_t newHeader = ByteReader(*dos).U32(0x3C);
  // Up to four bytes are asked for because NE needs only two; the PE test then insists on all
  // four.
  const auto signature = file.ReadUpTo(newHeader, 4);
  if (!signature || signature->size() < 2) return std::nullopt;
  const std::vector<std::uint8_t>& s = *signature;
  if (s[0] == 'P' && s[1] == 'E' && s.size() == 4 && s[2] == 0 && s[3] == 0) return ReadPe(file, newHeader);
  if (s[0] == 'N' && s[1] == 'E') return ReadNe(file, newHeader);
  return std::nullopt;
}

std::optional<std::size_t> GroupIndexOfId(const ExecutableIcons& icons, std::uint16_t id) {
  // Named groups are stored with id 0, so without the test of named a search for 0 could return
  // one of them.
  for (std::size_t i = 0; i < icons.groups.size(); ++i)
    if (!icons.groups[i].named && icons.groups[i].id == id) return i;
  return std::nullopt;
}

std::vector<GroupEntry> ReadGroupEntries(const ByteSource& file, const ExecutableIcons& icons,
                                         const IconGroup& group) {
  const auto extent = Locate(file, icons, group.data);
  if (!extent) return {};
  // Only the entries that are wholly inside the group's data.
  const std::uint64_t wanted = kGroupHeaderSize + kGroupEntrySize * kMostPicturesPerGroup;
  // Capping the length first means that a group claiming a huge size costs only the bytes of
  // kMostPicturesPerGroup entries.
  const auto bytes = file.Read(extent->offset, std::min(extent->size, wanted));
  if (!bytes) return {};
  ByteReader r(*bytes);
  const std::uint16_t count = r.U16(4);
  if (r.failed()) return {};
  // The count was read from offset 4, so at least six bytes are there and the subtraction cannot
  // wrap. A group of 44 bytes that claims 5 entries gives (44 - 6) / 14 = 2.
  const std::uint64_t entries = std::min<std::uint64_t>(count, (r.size() - kGroupHeaderSize) / kGroupEntrySize);

  std::vector<GroupEntry> result;
  result.reserve(entries);
  for (std::uint64_t i = 0; i < entries; ++i) {
    const std::uint64_t at = kGroupHeaderSize + kGroupEntrySize * i;
    // The byte count at offset 8 is skipped, as ReadIconPicture takes the size from the image
    // resource itself.
    const GroupEntry entry{r.U8(at), r.U8(at + 1), r.U8(at + 2), r.U16(at + 4), r.U16(at + 6), r.U16(at + 12)};
    // Entries whose image is not listed are dropped, so the result may be shorter than the group's
    // own count.
    if (FindImage(icons, entry.id)) result.push_back(entry);
  }
  return result;
}

std::optional<std::vector<std::uint8_t>> ReadIconPicture(const ByteSource& file, const ExecutableIcons& icons,
                                                         std::uint16_t id, std::uint64_t most) {
  const IconResource* image = FindImage(icons, id);
  if (!image) return std::nullopt;
  const auto extent = Locate(file, icons, image->data);
  // The caller's limit is tested on the located size, before the picture is read into memory.
  if (!extent || extent->size > most) return std::nullopt;
  return file.Read(extent->offset, extent->size);
}

}  // namespace vesk::icons
