// The rules of the settings dialog's tabs that need no widgets: the page
// count slider, the title list lines, the font style caption and the font
// size box with its arrows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/settings_table.h"

namespace vesk {

// The page counts the slider offers: the limits of Page.ButtonNum.
inline constexpr int kFewestPages = setting::Page::ButtonNum.details.limits->lowest;
inline constexpr int kMostPages = setting::Page::ButtonNum.details.limits->highest;

// The nearest multiple of 3 (value ÷ 3 rounded, halves to even, × 3).
int SnapToMultipleOfThree(int value);

// A line of the title list: "3:(なし)" for an empty title, else "3:title".
std::string TitleLine(int page, std::string_view title);

// "Regular", "Bold", "Italic" or "Bold Italic".
std::string FontStyleCaption(bool bold, bool italic);
bool CaptionIsBold(std::string_view caption);
bool CaptionIsItalic(std::string_view caption);

// The number a size box holds (blanks around it allowed), or nothing.
std::optional<double> FontSizeNumber(std::string_view text);

// The size rounded to whole points, as the sample panel shows it; nothing
// for a box that holds no size the dialog offers.
std::optional<int> WholeFontSize(std::string_view text);

// The size box after an arrow press: up adds 1 below 30, down takes 1 off
// above 3, both from the size rounded, written as a whole number. Nothing
// when the press changes nothing.
std::optional<std::string> FontSizeAfterArrow(std::string_view text, bool up);

}  // namespace vesk
