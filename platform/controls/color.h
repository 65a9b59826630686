// Colours arrive as Windows colour values, 0x00BBGGRR; this is their one
// conversion point to and from Qt.
#pragma once

#include <QColor>
#include <cstdint>

namespace vesk::controls {

// The high byte is ignored, so every 32-bit value gives an opaque colour.
QColor ColorFromBgr(std::uint32_t bgr);

// Alpha is dropped; the result always has a zero high byte.
std::uint32_t BgrFromColor(const QColor& color);

}  // namespace vesk::controls
