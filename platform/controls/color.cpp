/*
 * Converts by shifting and masking, with red in the lowest byte: 0x00FF8000 is red 0, green 128,
 * blue 255.
 */
#include "platform/controls/color.h"

namespace vesk::controls {

QColor ColorFromBgr(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

std::uint32_t BgrFromColor(const QColor& color) {
  // Converted first because a QColor may hold another model, such as HSV.
  const QColor rgb = color.toRgb();
  return static_cast<std::uint32_t>(rgb.red()) | (static_cast<std::uint32_t>(rgb.green()) << 8) |
         (static_cast<std::uint32_t>(rgb.blue()) << 16);
}

}  // namespace vesk::controls
