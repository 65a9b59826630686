// The .ico/.cur container: reading its directory and building one from the
// pictures of an icon group, so that a single decoder serves both.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/icons/formats/resource_reader.h"

namespace vesk::icons {

struct IcoEntry {
  int width = 0;   // as the directory says, 0 read as 256
  int height = 0;
  int bitDepth = 0;  // from the picture's own header where it has one
  bool png = false;
  Bytes data;
};

// Largest .ico built from a group; pictures past it are left out, so that a
// group naming one huge resource many times cannot exhaust memory.
inline constexpr std::size_t kMaxBuiltIcoSize = 16u << 20;

// True when the head of a file is an icon or cursor directory header.
bool HasIcoSignature(Bytes head);

// The entries of an .ico or .cur file; nullopt when the directory is not
// valid or an entry's picture lies outside the bytes.
std::optional<std::vector<IcoEntry>> ParseIcoDirectory(Bytes file);

// Colour depth in bits per pixel read from a picture's header (BITMAPINFO or
// PNG); 0 when neither is recognised.
int PictureBitDepth(Bytes picture);

// The AND mask of a DIB icon picture: one byte per pixel, 1 where the
// picture is transparent, rows from the top. nullopt for PNG pictures and
// when the mask is not wholly inside the bytes.
struct AndMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> transparent;
};
std::optional<AndMask> ReadAndMask(Bytes picture);

// The colours of an uncompressed 32-bit DIB picture as opaque 0xAARRGGBB,
// rows from the top, for pictures whose alpha bytes are unused.
std::optional<std::vector<std::uint32_t>> OpaqueColours32(Bytes picture);

// A picture of an icon group with its bytes.
struct GroupImage {
  GroupEntry entry;
  Bytes data;
};

// An .ico file holding the given group pictures, in their order.
std::vector<std::uint8_t> BuildIcoFile(const std::vector<GroupImage>& images);

}  // namespace vesk::icons
