/*
 * Reads icon directories and the headers of the pictures they list, and writes a new .ico from
 * separate group pictures. ParseIcoDirectory checks the signature, cuts out each entry's bytes and
 * asks PictureBitDepth for the depth, falling back on the directory's fields when the header gives
 * none. ReadAndMask and OpaqueColours32 each check one picture's header themselves, so they can be
 * called alone and in any order. Parsed entries are views into the input bytes, which must outlive
 * them.
 */
#include "platform/icons/formats/ico_format.h"

#include <algorithm>
#include <array>

#include "platform/icons/formats/byte_reader.h"

namespace vesk::icons {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint16_t kIconFile = 1;
constexpr std::uint16_t kCursorFile = 2;

bool IsPng(Bytes picture) {
  return picture.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), picture.begin());
}

// Bits per pixel are the sample depth times the channels of the colour type: 8-bit RGBA gives 8 *
// 4 = 32. A palette picture counts the bits of its index, not those of the colours it points to.
int PngBitDepth(Bytes picture) {
  // Signature, chunk length, "IHDR", width, height, bit depth, colour type.
  if (picture.size() < 26 || picture[12] != 'I' || picture[13] != 'H' || picture[14] != 'D' || picture[15] != 'R')
    return 0;
  const int depth = picture[24];
  switch (picture[25]) {
    case 0: return depth;      // grey
    case 2: return depth * 3;  // RGB
    case 3: return depth;      // palette
    case 4: return depth * 2;  // grey and alpha
    case 6: return depth * 4;  // RGBA
    default: return 0;
  }
}

// Planes times bits per plane; 0 for values no picture has.
int Depth(std::uint32_t planes, std::uint32_t bitsPerPlane) {
  // Multiplied in 64 bits, so that two large factors cannot wrap round to a believable depth. A
  // plane count of 0 counts as 1.
  const std::uint64_t depth = std::uint64_t{std::max<std::uint32_t>(planes, 1)} * bitsPerPlane;
  return depth > 64 ? 0 : static_cast<int>(depth);
}

// The fewest bits that can number this many colours: 16 colours give 4 and 17 give 5.
int BitsForColours(int colours) {
  int bits = 0;
  while (bits < 16 && (1 << bits) < colours) ++bits;
  return bits;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

bool HasIcoSignature(Bytes head) {
  ByteReader r(head);
  const std::uint16_t reserved = r.U16(0);
  const std::uint16_t type = r.U16(2);
  const std::uint16_t count = r.U16(4);
  return !r.failed() && reserved == 0 && (type == kIconFile || type == kCursorFile) && count > 0;
}

int PictureBitDepth(Bytes picture) {
  if (IsPng(picture)) return PngBitDepth(picture);
  ByteReader r(picture);
  const std::uint32_t headerSize = r.U32(0);
  if (headerSize == 12) {  // BITMAPCOREHEADER
    // The core header has 16-bit width and height, so planes and bit count sit at 8 and 10; the
    // longer headers use 32-bit sizes, which moves them to 12 and 14.
    const int bits = Depth(r.U16(8), r.U16(10));
    return r.failed() ? 0 : bits;
  }
  if (headerSize >= 40 && headerSize <= 124) {  // BITMAPINFOHEADER and its successors
    const int bits = Depth(r.U16(12), r.U16(14));
    return r.failed() ? 0 : bits;
  }
  return 0;
}

std::optional<AndMask> ReadAndMask(Bytes picture) {
  if (IsPng(picture)) return std::nullopt;
  ByteReader r(picture);
  const std::uint32_t headerSize = r.U32(0);
  if (r.failed() || headerSize < 40 || headerSize > 124) return std::nullopt;
  const std::int32_t width = static_cast<std::int32_t>(r.U32(4));
  const std::int32_t doubleHeight = static_cast<std::int32_t>(r.U32(8));
  const std::uint64_t bits = std::uint64_t{r.U16(12)} * r.U16(14);
  const std::uint32_t compression = r.U32(16);
  const std::uint32_t coloursUsed = r.U32(32);
  // The colour and mask bitmaps of an icon are stacked: the height counts both.
  if (r.failed() || width <= 0 || width > 1024 || doubleHeight <= 0 || doubleHeight > 2048 || bits == 0 ||
      bits > 32)
    return std::nullopt;
  const std::uint64_t w = static_cast<std::uint64_t>(width);
  // A 32 by 32 icon states a height of 64, so each of the two bitmaps has 32 rows.
  const std::uint64_t h = static_cast<std::uint64_t>(doubleHeight) / 2;
  std::uint64_t palette = std::uint64_t{coloursUsed} * 4;
  // With 8 bits or fewer, a colour count of 0 means a full palette: 4 bits give 16 colours of 4
  // bytes, 64 bytes in all.
  if (bits <= 8 && coloursUsed == 0) palette = (std::uint64_t{1} << bits) * 4;
  if (compression == 3) palette += 12;  // BI_BITFIELDS: three colour masks
  // Rows are padded to whole 32-bit words: 33 pixels at 24 bits are 792 bits, stored in 100 bytes,
  // and their mask row takes 8 bytes.
  const std::uint64_t colourStride = (w * bits + 31) / 32 * 4;
  const std::uint64_t maskStride = (w + 31) / 32 * 4;
  const std::uint64_t maskStart = headerSize + palette + colourStride * h;
  // The loops below index the span directly, so this one check has to cover the whole mask.
  if (!r.Has(maskStart, maskStride * h)) return std::nullopt;

  AndMask mask;
  mask.width = width;
  mask.height = static_cast<int>(h);
  mask.transparent.resize(w * h);
  for (std::uint64_t y = 0; y < h; ++y) {
    const std::uint64_t row = maskStart + (h - 1 - y) * maskStride;  // stored bottom-up
    // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 of the row, shifted
    // right by 5.
    for (std::uint64_t x = 0; x < w; ++x)
      mask.transparent[y * w + x] = (picture[row + x / 8] >> (7 - x % 8)) & 1;
  }
  return mask;
}

std::optional<std::vector<std::uint32_t>> OpaqueColours32(Bytes picture) {
  ByteReader r(picture);
  const std::uint32_t headerSize = r.U32(0);
  const std::int32_t width = static_cast<std::int32_t>(r.U32(4));
  const std::int32_t doubleHeight = static_cast<std::int32_t>(r.U32(8));
  const std::uint32_t bits = r.U16(14);
  const std::uint32_t compression = r.U32(16);
  const std::uint32_t coloursUsed = r.U32(32);
  // The fixed byte positions used below hold only for uncompressed 32-bit pixels, so other layouts
  // are refused.
  if (r.failed() || headerSize < 40 || headerSize > 124 || bits != 32 || compression != 0 || width <= 0 ||
      width > 1024 || doubleHeight <= 0 || doubleHeight > 2048)
    return std::nullopt;
  const std::uint64_t w = static_cast<std::uint64_t>(width);
  const std::uint64_t h = static_cast<std::uint64_t>(doubleHeight) / 2;
  const std::uint64_t start = headerSize + std::uint64_t{coloursUsed} * 4;
  if (!r.Has(start, w * h * 4)) return std::nullopt;
  std::vector<std::uint32_t> colours(w * h);
  for (std::uint64_t y = 0; y < h; ++y) {
    // Four-byte pixels fill whole words, so rows need no padding. The last stored row becomes the
    // first one returned.
    const std::uint64_t row = start + (h - 1 - y) * w * 4;
    for (std::uint64_t x = 0; x < w; ++x) {
      const std::uint64_t p = row + 4 * x;
      // Pixels are stored blue, green, red; the fourth byte is ignored and alpha is set to 0xFF.
      colours[y * w + x] = 0xFF000000u | (std::uint32_t{picture[p + 2]} << 16) |
                           (std::uint32_t{picture[p + 1]} << 8) | picture[p];
    }
  }
  return colours;
}

std::optional<std::vector<IcoEntry>> ParseIcoDirectory(Bytes file) {
  if (!HasIcoSignature(file)) return std::nullopt;
  ByteReader r(file);
  const std::uint16_t type = r.U16(2);
  const std::uint16_t count = r.U16(4);
  // With the whole directory known to be inside the bytes, the entry reads in the loop cannot
  // fail.
  if (!r.Has(6, std::uint64_t{count} * 16)) return std::nullopt;

  std::vector<IcoEntry> entries;
  entries.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t at = 6 + 16 * i;
    IcoEntry entry;
    entry.width = r.U8(at) == 0 ? 256 : r.U8(at);
    entry.height = r.U8(at + 1) == 0 ? 256 : r.U8(at + 1);
    const int colours = r.U8(at + 2);
    const std::uint16_t planes = r.U16(at + 4);
    const std::uint16_t bitCount = r.U16(at + 6);
    const std::uint32_t size = r.U32(at + 8);
    const std::uint32_t offset = r.U32(at + 12);
    // A size that runs past the end is cut to what is there; the decoder
    // then rejects the picture if it needed more.
    if (offset < file.size()) entry.data = file.subspan(offset, std::min<std::uint64_t>(size, file.size() - offset));
    // An offset at or past the end has left data empty. Such an entry is still listed, with png
    // false and a depth that can come only from the directory.
    entry.png = IsPng(entry.data);
    entry.bitDepth = PictureBitDepth(entry.data);
    // Cursors keep their hot spot where icons keep planes and bit count.
    if (entry.bitDepth == 0 && type == kIconFile) entry.bitDepth = Depth(planes, bitCount);
    if (entry.bitDepth == 0 && colours > 0) entry.bitDepth = BitsForColours(colours);
    entries.push_back(entry);
  }
  return entries;
}

std::vector<std::uint8_t> BuildIcoFile(const std::vector<GroupImage>& images) {
  std::vector<const GroupImage*> kept;
  std::uint64_t total = 6;
  for (const GroupImage& image : images) {
    // The directory's count field has 16 bits, so no more than 0xFFFF pictures can be listed.
    if (kept.size() == 0xFFFF) break;
    const std::uint64_t grown = total + 16 + image.data.size();
    // The first picture that would pass the limit ends the selection; smaller ones after it are
    // not tried. The limit also keeps the offsets written below within 32 bits.
    if (grown > kMaxBuiltIcoSize) break;
    total = grown;
    kept.push_back(&image);
  }

  std::vector<std::uint8_t> out;
  out.reserve(total);
  PutU16(out, 0);
  PutU16(out, kIconFile);
  PutU16(out, static_cast<std::uint16_t>(kept.size()));
  // Picture bytes begin right after the directory: with two pictures the first starts at 6 + 32 =
  // 38, the second at 38 plus the first one's size. The second loop must therefore append in the
  // same order.
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * kept.size());
  for (const GroupImage* image : kept) {
    out.push_back(image->entry.width);
    out.push_back(image->entry.height);
    out.push_back(image->entry.colorCount);
    out.push_back(0);
    PutU16(out, image->entry.planes);
    PutU16(out, image->entry.bitCount);
    const auto size = static_cast<std::uint32_t>(image->data.size());
    PutU32(out, size);
    PutU32(out, offset);
    offset += size;
  }
  for (const GroupImage* image : kept) out.insert(out.end(), image->data.begin(), image->data.end());
  return out;
}

}  // namespace vesk::icons
