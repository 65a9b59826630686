// Layout is given in twips; the screen works in logical pixels. The ratio is
// fixed: Qt's device pixel ratio already scales logical pixels for HiDPI.
#pragma once

#include <QRect>

namespace vesk::system {

inline constexpr int kTwipsPerPixel = 15;

// Nearest pixel, a half pixel going to the even neighbour. Values beyond the
// int range (stored positions are outside input) are clamped; NaN gives 0.
int TwipsToPixels(double twips);

double PixelsToTwips(int px);
// A point in pixels as whole twips.
QPoint PixelsToTwips(QPoint px);

// Each of the four values is converted on its own, as a form places its controls.
QRect TwipsToPixelRect(double left, double top, double width, double height);

}  // namespace vesk::system
