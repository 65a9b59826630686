/*
 * Paints the window's fixed pictures in memory and returns each as a new QImage. The page view and
 * the highlight cell both use DrawIconWell, so the icon area has the same offset in either.
 * Painting order matters throughout, because later strokes cover the pixels they share with
 * earlier ones.
 */
#include "move/move_pictures.h"

#include <QPainter>
#include <QPolygon>

#include "platform/controls/paint.h"

namespace vesk {
namespace {

using controls::kFaceColor;
using controls::kHighlightColor;
using controls::kShadowColor;

// The sunken frame from (5, 5) to (38, 38) of a cell, around the grey icon area.
void DrawIconWell(QPainter& painter, QPoint corner) {
  // The fill covers pixels 6 to 37 in both directions, just inside the frame lines at 5 and 38.
  painter.fillRect(QRect(corner + QPoint(6, 6), QSize(32, 32)), kFaceColor);
  painter.setPen(kShadowColor);
  painter.drawLine(corner + QPoint(5, 5), corner + QPoint(38, 5));
  painter.drawLine(corner + QPoint(5, 5), corner + QPoint(5, 38));
  // Drawn after the shadow lines, so the bottom left corner ends up light; the right line starts
  // at 6 to keep the top right corner dark.
  painter.setPen(kHighlightColor);
  painter.drawLine(corner + QPoint(5, 38), corner + QPoint(38, 38));
  painter.drawLine(corner + QPoint(38, 6), corner + QPoint(38, 38));
}

}  // namespace

QImage ViewBackground() {
  QImage image(2 * kCellPixels, 5 * kCellPixels, QImage::Format_RGB32);
  image.fill(kFaceColor);
  QPainter painter(&image);
  for (int column = 0; column < 2; ++column) {
    for (int row = 0; row < 5; ++row) {
      const QPoint corner(column * kCellPixels, row * kCellPixels);
      // drawLine includes both end points, so the last pixel of a 44-pixel cell is 43.
      const int last = kCellPixels - 1;
      painter.setPen(kHighlightColor);
      painter.drawLine(corner, corner + QPoint(last, 0));
      painter.drawLine(corner, corner + QPoint(0, last));
      painter.setPen(kShadowColor);
      painter.drawLine(corner + QPoint(0, last), corner + QPoint(last, last));
      // Starting at 1 leaves the top right corner in the highlight colour.
      painter.drawLine(corner + QPoint(last, 1), corner + QPoint(last, last));
      DrawIconWell(painter, corner);
    }
  }
  return image;
}

QImage HighlightBackground() {
  QImage image(kCellPixels, kCellPixels, QImage::Format_RGB32);
  image.fill(kHighlightColor);
  // Every fourth pixel on every other line, staggered, yellow.
  for (int y = 0; y < kCellPixels; y += 2)
    for (int x = (y / 2) % 2 * 2; x < kCellPixels; x += 4) image.setPixelColor(x, y, QColor(255, 255, 0));
  QPainter painter(&image);
  // Painted over the dots, so that they remain only around the frame.
  DrawIconWell(painter, {0, 0});
  return image;
}

QImage ArrowPicture() {
  QImage image(37, 45, QImage::Format_ARGB32_Premultiplied);
  // The opaque fill comes first so that the smoothed triangle edges blend into the face colour.
  image.fill(kFaceColor);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPolygon triangle({{6, 6}, {31, 22}, {6, 38}});
  painter.setPen(QPen(controls::kOuterShadowColor, 1));
  painter.setBrush(QColor(0, 0, 128));
  painter.drawPolygon(triangle);
  return image;
}

}  // namespace vesk
