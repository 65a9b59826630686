/*
 * Builds a whole PE file in one zeroed buffer. It first computes the offset of each part of the
 * resource section, then writes the headers, the section table, the resource tree and finally the
 * picture bytes. Offsets within the resource section are relative to its start, and small lambdas
 * add the file position when they write. Because the buffer starts as zeros, fields that should be
 * zero are simply not written.
 */
#include "tests/support/pe_writer.h"

#include <algorithm>
#include <cstring>

namespace testsupport {
namespace {

// Set in a directory entry's target when it leads to another directory; clear when it leads to a
// data entry.
constexpr std::uint32_t kSubdirectory = 0x80000000u;
constexpr std::uint32_t kSectionAlignment = 0x1000;
constexpr std::uint32_t kFileAlignment = 0x200;
constexpr std::size_t kOptionalHeaderSize = 240;  // PE32+ with 16 data directories

// Writes byte by byte in little-endian order, as PE wants, whatever the host's order and
// alignment.
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  Put16(out, at, static_cast<std::uint16_t>(v));
  Put16(out, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// Rounds up to a multiple: 0x201 with alignment 0x200 gives 0x400, while 0x200 stays as it is.
std::uint32_t AlignUp(std::uint32_t value, std::uint32_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

// A 32×32 32-bit DIB of one colour with an all-opaque mask.
std::vector<std::uint8_t> SolidPicture(std::uint32_t argb) {
  // 40 + 4096 + 128 = 4264 bytes; a mask row is 32 bits, thus 4 bytes, and its zero bits mean
  // opaque.
  constexpr std::size_t kHeader = 40, kColours = 32 * 32 * 4, kMask = 32 * 4;
  std::vector<std::uint8_t> dib(kHeader + kColours + kMask, 0);
  Put32(dib, 0, kHeader);
  Put32(dib, 4, 32);
  Put32(dib, 8, 64);  // colour and mask rows
  Put16(dib, 12, 1);
  Put16(dib, 14, 32);
  for (std::size_t p = kHeader; p < kHeader + kColours; p += 4) Put32(dib, p, argb);
  return dib;
}

}  // namespace

// Needs at least one section, since the last header is found by subtracting one from the count.
std::vector<std::uint8_t> WriteCrowdedLibrary(const CrowdedLibrary& shape) {
  const std::uint32_t icons = shape.icons;
  const std::uint32_t groups = shape.groups;
  const std::vector<std::uint8_t> picture = SolidPicture(shape.colour);
  constexpr std::uint32_t kBrokenSize = 40;

  // The resource section: root, the two type directories, one language
  // directory and data entry per icon and one for the groups' directory,
  // that directory, the garbage and the picture.
  const std::uint32_t root = 0;
  // A directory is 16 bytes plus 8 per entry. With one icon and one group: icon type at 32, group
  // type at 56, languages at 80, data entries at 128, group data at 160, garbage at 180, picture
  // at 220, 4484 bytes in all.
  const std::uint32_t iconType = root + 16 + 2 * 8;
  const std::uint32_t groupType = iconType + 16 + 8 * icons;
  const std::uint32_t languages = groupType + 16 + 8 * groups;
  // The one extra slot, at index icons, belongs to the group directory.
  const std::uint32_t dataEntries = languages + (16 + 8) * (icons + 1);
  const std::uint32_t groupData = dataEntries + 16 * (icons + 1);
  const std::uint32_t groupSize = 6 + 14 * icons;
  // The group directory's size need not be a multiple of 4: two icons end it at 242, so the
  // garbage starts at 244.
  const std::uint32_t brokenData = AlignUp(groupData + groupSize, 4);
  const std::uint32_t pictureData = brokenData + kBrokenSize;
  const auto rsrcSize = static_cast<std::uint32_t>(pictureData + picture.size());

  // DOS header, then 4 signature and 20 COFF bytes, then the optional header: 328.
  const std::size_t sectionTable = 0x40 + 24 + kOptionalHeaderSize;
  const std::uint32_t headersEnd =
      AlignUp(static_cast<std::uint32_t>(sectionTable + 40u * shape.sections), kFileAlignment);
  // The first page is left to the headers, so with three sections the empty ones sit at 0x1000 and
  // 0x2000 and the resources at 0x3000.
  const std::uint32_t rsrcRva = kSectionAlignment * shape.sections;
  const std::uint32_t rawSize = AlignUp(rsrcSize, kFileAlignment);

  std::vector<std::uint8_t> out(headersEnd + rawSize, 0);
  out[0] = 'M';
  out[1] = 'Z';
  // The DOS header's pointer to the PE signature.
  Put32(out, 0x3C, 0x40);
  std::memcpy(out.data() + 0x40, "PE\0\0", 4);
  const std::size_t coff = 0x44;
  Put16(out, coff, 0x8664);
  Put16(out, coff + 2, shape.sections);
  Put16(out, coff + 16, kOptionalHeaderSize);
  Put16(out, coff + 18, 0x2022);  // executable, large-address aware, a library
  const std::size_t optional = coff + 20;
  Put16(out, optional, 0x20b);
  Put32(out, optional + 32, kSectionAlignment);
  Put32(out, optional + 36, kFileAlignment);
  Put32(out, optional + 56, rsrcRva + AlignUp(rsrcSize, kSectionAlignment));
  Put32(out, optional + 60, headersEnd);
  Put32(out, optional + 108, 16);
  // The data directories start at 112 in PE32+, 8 bytes each; index 2 is the resource table.
  Put32(out, optional + 112 + 2 * 8, rsrcRva);
  Put32(out, optional + 112 + 2 * 8 + 4, rsrcSize);

  // Empty sections first, so that the resources are found only past all of them.
  for (std::uint32_t i = 0; i + 1 < shape.sections; ++i) {
    const std::size_t s = sectionTable + 40 * i;
    std::memcpy(out.data() + s, ".data", 5);
    // Only the virtual size and address are set; the raw size stays zero, so these sections take
    // no bytes in the file.
    Put32(out, s + 8, kSectionAlignment);
    Put32(out, s + 12, kSectionAlignment * (i + 1));
  }
  const std::size_t rsrcHeader = sectionTable + 40u * (shape.sections - 1u);
  std::memcpy(out.data() + rsrcHeader, ".rsrc", 5);
  Put32(out, rsrcHeader + 8, rsrcSize);
  Put32(out, rsrcHeader + 12, rsrcRva);
  Put32(out, rsrcHeader + 16, rawSize);
  Put32(out, rsrcHeader + 20, headersEnd);
  Put32(out, rsrcHeader + 36, 0x40000040);  // initialised data, readable

  const std::size_t base = headersEnd;
  // Offset 14 counts the entries with numeric ids; the count of named ones at 12 stays zero.
  const auto directory = [&](std::uint32_t at, std::uint16_t ids) { Put16(out, base + at + 14, ids); };
  const auto entry = [&](std::uint32_t at, std::uint32_t name, std::uint32_t target) {
    Put32(out, base + at, name);
    Put32(out, base + at + 4, target);
  };
  // Writes the language directory and data entry of one slot and returns the flagged offset that a
  // type directory's entry needs.
  const auto resource = [&](std::uint32_t index, std::uint32_t dataRva, std::uint32_t size) {
    const std::uint32_t language = languages + 24 * index;
    const std::uint32_t data = dataEntries + 16 * index;
    directory(language, 1);
    entry(language + 16, 0x409, data);
    // Unlike the offsets in the tree, a data entry holds an RVA, hence the rsrcRva the callers
    // add.
    Put32(out, base + data, dataRva);
    Put32(out, base + data + 4, size);
    return language | kSubdirectory;
  };

  directory(root, 2);
  // Type 3 is RT_ICON and 14 is RT_GROUP_ICON; entries are kept in ascending id order.
  entry(root + 16, 3, iconType | kSubdirectory);
  entry(root + 24, 14, groupType | kSubdirectory);
  directory(iconType, static_cast<std::uint16_t>(icons));
  for (std::uint32_t i = 0; i < icons; ++i)
    entry(iconType + 16 + 8 * i, i + 1,
          i < shape.broken ? resource(i, rsrcRva + brokenData, kBrokenSize)
                           : resource(i, rsrcRva + pictureData, static_cast<std::uint32_t>(picture.size())));
  directory(groupType, static_cast<std::uint16_t>(groups));
  // Written once and shared, so every group id leads to the same language directory.
  const std::uint32_t groupResource = resource(icons, rsrcRva + groupData, groupSize);
  for (std::uint32_t g = 0; g < groups; ++g) entry(groupType + 16 + 8 * g, g + 1, groupResource);
  std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(base + brokenData), kBrokenSize, 0xEE);

  const std::size_t group = base + groupData;
  Put16(out, group + 2, 1);
  Put16(out, group + 4, static_cast<std::uint16_t>(icons));
  // Each 14-byte entry ends with the icon's resource id, matching the i + 1 of the type directory.
  // It states the full picture size for the broken icons as well.
  for (std::uint32_t i = 0; i < icons; ++i) {
    const std::size_t e = group + 6 + 14 * i;
    out[e] = 32;
    out[e + 1] = 32;
    Put16(out, e + 4, 1);
    Put16(out, e + 6, 32);
    Put32(out, e + 8, static_cast<std::uint32_t>(picture.size()));
    Put16(out, e + 12, static_cast<std::uint16_t>(i + 1));
  }
  std::memcpy(out.data() + base + pictureData, picture.data(), picture.size());
  return out;
}

}  // namespace testsupport
