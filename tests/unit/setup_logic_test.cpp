// The settings dialog's rules without widgets: the page count snapping,
// title lines, style captions and the font size arrows.
#include <gtest/gtest.h>

#include "bar/setup/setup_logic.h"

namespace {

using namespace vesk;

// An integer is at most one away from the nearest multiple of three, so no tie can arise: 4 goes
// down to 3, 5 goes up to 6.
TEST(SetupLogic, PageCountSnapsToMultiplesOfThree) {
  const std::pair<int, int> cases[] = {{3, 3}, {4, 3}, {5, 6}, {7, 6}, {8, 9}, {10, 9}, {11, 12}, {14, 15}, {15, 15}};
  for (const auto& [value, snapped] : cases) EXPECT_EQ(SnapToMultipleOfThree(value), snapped) << value;
}

// An empty title is shown as a placeholder, while a title of one space counts as text and stays as
// it is.
TEST(SetupLogic, TitleLines) {
  EXPECT_EQ(TitleLine(3, ""), "3:(なし)");
  EXPECT_EQ(TitleLine(12, "ツール"), "12:ツール");
  EXPECT_EQ(TitleLine(1, " "), "1: ");
}

TEST(SetupLogic, StyleCaptions) {
  EXPECT_EQ(FontStyleCaption(false, false), "Regular");
  EXPECT_EQ(FontStyleCaption(true, false), "Bold");
  EXPECT_EQ(FontStyleCaption(false, true), "Italic");
  EXPECT_EQ(FontStyleCaption(true, true), "Bold Italic");
  EXPECT_TRUE(CaptionIsBold("Bold Italic"));
  EXPECT_TRUE(CaptionIsItalic("Bold Italic"));
  EXPECT_FALSE(CaptionIsBold("Regular"));
  EXPECT_FALSE(CaptionIsItalic("Bold"));
}

// An empty result means the arrow does nothing. The text is rounded first and then stepped, halves
// going to the even number: 11.5 becomes 12, then 13. A size above 30 can still be lowered, so 35
// down gives 34.
TEST(SetupLogic, FontSizeArrowsKeepTheSizeBetween3And30) {
  struct ArrowCase {
    const char* text;
    bool up;
    std::optional<std::string> result;
  };
  const ArrowCase cases[] = {
      {"10", true, "11"},        {"10", false, "9"},     {"10.5", true, "11"},  // 10.5 rounds to the even 10
      {"11.5", true, "13"},      {"29", true, "30"},     {"30", true, std::nullopt},
      {"3", false, std::nullopt}, {"4", false, "3"},     {"35", true, std::nullopt},
      {"35", false, "34"},       {" 12 ", true, "13"},   {"", true, std::nullopt},
      {"abc", false, std::nullopt}, {"1e300", false, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FontSizeAfterArrow(c.text, c.up), c.result) << c.text << (c.up ? " up" : " down");
}

TEST(SetupLogic, WholeFontSizeOfTheSample) {
  EXPECT_EQ(WholeFontSize("10.5"), 10);
  EXPECT_EQ(WholeFontSize("11.5"), 12);
  EXPECT_EQ(WholeFontSize("9"), 9);
  EXPECT_EQ(WholeFontSize(""), std::nullopt);
  EXPECT_EQ(WholeFontSize("0.2"), std::nullopt);
  EXPECT_EQ(WholeFontSize("-4"), std::nullopt);
  EXPECT_EQ(WholeFontSize("nan"), std::nullopt);
  EXPECT_EQ(WholeFontSize("72"), 72);
  // 72.5 would round to the even 72, yet it is expected to give nothing, so the upper limit
  // applies to the number before rounding.
  for (const char* unreadable : {"72.5", "500", "99999", "1e308", "inf"}) EXPECT_EQ(WholeFontSize(unreadable), std::nullopt);
  EXPECT_EQ(FontSizeNumber("10.5"), 10.5);
}

}  // namespace
