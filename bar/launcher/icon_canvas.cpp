/*
 * Paints one icon onto a freshly coloured square and returns it as a pixmap.
 */
#include "bar/launcher/icon_canvas.h"

#include <QImage>
#include <cmath>

#include "common/entry_icon.h"

namespace vesk {

QPixmap IconCanvas::Render(const std::string& file, std::int16_t index) {
  // Rounded up to whole device pixels: a ratio of 1.1 gives 36, not 35.2.
  const int side = static_cast<int>(std::ceil(32 * ratio_));
  QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
  canvas.setDevicePixelRatio(ratio_);
  canvas.fill(color_);
  if (!file.empty()) DrawEntryIcon(canvas, file, index, 0, &pictures_);
  return QPixmap::fromImage(canvas);
}

}  // namespace vesk
