// The pictures of the move utility, drawn here to their description: the
// page view's ten empty cells, the highlight cell and the arrow between the
// two views. Pixel sizes of the window's form.
#pragma once

#include <QImage>

namespace vesk {

inline constexpr int kCellPixels = 44;

// 88 × 220: ten grey cells, each with a raised rim and a sunken frame
// around its 32 × 32 icon area at (6, 6).
QImage ViewBackground();
// 44 × 44: the same frame and icon area on a white border dotted with yellow.
QImage HighlightBackground();
// 37 × 45: a triangle pointing right.
QImage ArrowPicture();

}  // namespace vesk
