// The 32×32 canvas on which every launcher button picture is made: cleared to
// its colour, an icon drawn at its corner, a snapshot taken.
#pragma once

#include <QColor>
#include <QPixmap>
#include <string>
#include <vector>

#include "platform/icons/picture_cache.h"

namespace vesk {

// The canvas colour of the form; shown as transparent on the buttons when the
// icon background is transparent.
inline const QColor IconCanvasColor{0, 0, 15};

class IconCanvas {
 public:
  QColor color() const { return color_; }
  void setColor(const QColor& color) { color_ = color; }
  // Above 1, icons are drawn from their larger images so they stay sharp.
  void setDevicePixelRatio(double ratio) { ratio_ = ratio; }

  // The canvas with icon `index` of `file`, or bare when the file is empty
  // or yields no icon. A file unchanged since its icon was drawn last is
  // not read again.
  QPixmap Render(const std::string& file, std::int16_t index);

  const icons::PictureCache& pictures() const { return pictures_; }

 private:
  QColor color_ = IconCanvasColor;
  double ratio_ = 1.0;
  icons::PictureCache pictures_;
};

// One picture per entry, entry n at position n − 1, for fast page switches.
using IconList = std::vector<QPixmap>;

}  // namespace vesk
