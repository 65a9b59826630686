/*
 * Converts between the texts shown for settings and the numbers and flags behind them.
 * FontSizeNumber is the common parser: WholeFontSize adds a range check and rounding, while
 * FontSizeAfterArrow rounds and steps within limits of its own. Text that is no number gives
 * nothing, so a caller can tell it from a size.
 */
#include "bar/setup/setup_logic.h"

#include <QCoreApplication>
#include <charconv>
#include <cmath>

#include "settings/settings.h"
#include "settings/value_io.h"

namespace vesk {
namespace {

constexpr int kSmallestArrowSize = 3;
constexpr int kLargestArrowSize = 30;

// Halves go to the even neighbour (the rounding mode is never changed here).
int RoundHalfToEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

// 10 / 3 rounds to 3 and gives 9, 11 / 3 rounds to 4 and gives 12; a whole number divided by 3 is
// never a half.
int SnapToMultipleOfThree(int value) { return RoundHalfToEven(value / 3.0) * 3; }

std::string TitleLine(int page, std::string_view title) {
  return std::to_string(page) + ":" + (title.empty() ? QCoreApplication::translate("PageTab", "(なし)").toStdString() : std::string(title));
}

std::string FontStyleCaption(bool bold, bool italic) {
  if (bold && italic) return "Bold Italic";
  if (bold) return "Bold";
  if (italic) return "Italic";
  return "Regular";
}

bool CaptionIsBold(std::string_view caption) { return caption.find("Bold") != std::string_view::npos; }

bool CaptionIsItalic(std::string_view caption) { return caption.find("Italic") != std::string_view::npos; }

std::optional<double> FontSizeNumber(std::string_view text) {
  const std::string number = TrimBlanks(text);
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The whole text must be read, so "10pt" is refused. from_chars also accepts "inf" and "nan",
  // which isfinite turns away.
  if (number.empty() || error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<int> WholeFontSize(std::string_view text) {
  const auto number = FontSizeNumber(text);
  if (!number || *number < kSmallestFontSize || *number > kLargestFontSize) return std::nullopt;
  // 10.5 becomes 10 but 11.5 becomes 12.
  const int whole = RoundHalfToEven(*number);
  if (whole <= 0) return std::nullopt;
  return whole;
}

std::optional<std::string> FontSizeAfterArrow(std::string_view text, bool up) {
  const auto number = FontSizeNumber(text);
  // Bounded before the conversion to int, which is undefined for a value that does not fit.
  if (!number || std::abs(*number) > 10000) return std::nullopt;
  const int size = RoundHalfToEven(*number);
  // The step starts from the rounded size: "10.5" counts as 10, so up gives "11" and down "9".
  if (up && size < kLargestArrowSize) return std::to_string(size + 1);
  if (!up && size > kSmallestArrowSize) return std::to_string(size - 1);
  return std::nullopt;
}

}  // namespace vesk
