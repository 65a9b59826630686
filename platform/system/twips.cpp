/*
 * Converts between twips and logical pixels; the rectangle form sends each value through
 * TwipsToPixels, so rounding and clamping are the same there.
 */
#include "platform/system/twips.h"

#include <cmath>
#include <limits>

namespace vesk::system {

namespace {

// Independent of the floating-point environment's rounding mode.
double RoundHalfToEven(double value) {
  const double lower = std::floor(value);
  const double fraction = value - lower;
  if (fraction < 0.5) return lower;
  if (fraction > 0.5) return lower + 1.0;
  // Both neighbours are equally near here: 37.5 twips are 2.5 pixels and give 2, 52.5 twips are
  // 3.5 pixels and give 4.
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

}  // namespace

int TwipsToPixels(double twips) {
  if (std::isnan(twips)) return 0;
  const double px = RoundHalfToEven(twips / kTwipsPerPixel);
  constexpr double kMin = std::numeric_limits<int>::min();
  constexpr double kMax = std::numeric_limits<int>::max();
  // Tested before the cast, because converting a double beyond int's range is undefined behaviour.
  if (px <= kMin) return std::numeric_limits<int>::min();
  if (px >= kMax) return std::numeric_limits<int>::max();
  return static_cast<int>(px);
}

double PixelsToTwips(int px) { return static_cast<double>(px) * kTwipsPerPixel; }

QPoint PixelsToTwips(QPoint px) { return px * kTwipsPerPixel; }

QRect TwipsToPixelRect(double left, double top, double width, double height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

}  // namespace vesk::system
