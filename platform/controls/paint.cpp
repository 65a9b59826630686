/*
 * Draws the bevels, frames and captions of the controls and masks their pictures. Both bevel
 * functions build on DrawRing, nesting one-pixel rings and choosing which colour is light and
 * which dark; swapping the two turns raised into sunken. The functions keep no state between
 * calls.
 */
#include "platform/controls/paint.h"

#include <QPainter>

namespace vesk::controls {
namespace {

// One ring of a bevel, as four 1-px strips; the dark strips own the corners
// at top-right and bottom-left, as in the classic look.
void DrawRing(QPainter& painter, const QRect& r, const QColor& light, const QColor& dark) {
  // Nested rings in a small widget can shrink to nothing; those are skipped.
  if (r.width() <= 0 || r.height() <= 0) return;
  painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), light);
  painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), light);
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dark);
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), dark);
}

}  // namespace

void DrawPanelBevel(QPainter& painter, const QRect& outer, int width, Bevel bevel) {
  if (bevel == Bevel::None) return;
  const bool raised = bevel == Bevel::Raised;
  const QColor& light = raised ? kHighlightColor : kShadowColor;
  const QColor& dark = raised ? kShadowColor : kHighlightColor;
  // Ring i lies i pixels inside the outer edge: width 2 on a 20-px square draws rings of 20 and
  // 18.
  for (int i = 0; i < width; ++i) DrawRing(painter, outer.adjusted(i, i, -i, -i), light, dark);
}

void DrawButtonFrame(QPainter& painter, const QRect& outer, bool sunken) {
  const QRect inner = outer.adjusted(1, 1, -1, -1);
  if (sunken) {
    DrawRing(painter, outer, kShadowColor, kHighlightColor);
    DrawRing(painter, inner, kOuterShadowColor, kFaceColor);
  } else {
    DrawRing(painter, outer, kHighlightColor, kOuterShadowColor);
    DrawRing(painter, inner, kHighlightColor, kShadowColor);
  }
}

void DrawCaption(QPainter& painter, const QRect& area, const QString& text, int flags,
                 const QColor& color, int font3D) {
  if (text.isEmpty()) return;
  // Restored at the end, so the caller's pen survives.
  painter.save();
  if (font3D == kFont3DRaised) {
    // The white copy goes first; drawn later it would cover the caption.
    painter.setPen(kHighlightColor);
    painter.drawText(area.translated(1, 1), flags, text);
  }
  painter.setPen(color);
  painter.drawText(area, flags, text);
  painter.restore();
}

QImage MaskColor(const QImage& image, const QColor& key) {
  // This format has 32 bits per pixel and unpremultiplied colour, so a scan line can be read as
  // QRgb and compared exactly.
  QImage masked = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb wanted = key.rgb() & 0xFFFFFF;
  for (int y = 0; y < masked.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
    for (int x = 0; x < masked.width(); ++x) {
      // The key's own alpha is ignored. With key 192, 192, 192 the pixel 0xFFC0C0C0 becomes 0,
      // while 0x80C0C0C0 is not opaque and stays.
      if (qAlpha(line[x]) == 255 && (line[x] & 0xFFFFFF) == wanted) line[x] = 0;
    }
  }
  return masked;
}

}  // namespace vesk::controls
