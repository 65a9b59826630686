// What the help window makes of the words typed into its index and search.
#include <gtest/gtest.h>

#include "platform/help/search_input.h"

namespace {

struct Case {
  const char* typed;
  const char* expected;
};

TEST(HelpSearchTest, FullWidthKatakanaBecomesHalfWidthAndNothingElseChanges) {
  const Case cases[] = {
      {"アラーム", "ｱﾗｰﾑ"},
      {"ガイドとパネル", "ｶﾞｲﾄﾞとﾊﾟﾈﾙ"},  // voiced and semi-voiced as two characters
      {"ヴ", "ｳﾞ"},
      {"ッァ・ヲン", "ｯｧ･ｦﾝ"},
      {"がぱ", "がぱ"},  // voiced hiragana stay whole
      {"ｱﾗｰﾑ時報", "ｱﾗｰﾑ時報"},
      {"「エクスポート」。", "「ｴｸｽﾎﾟｰﾄ」。"},  // full-width punctuation stays
      {"vesk-reg", "vesk-reg"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vesk::help::HalfWidthKatakana(QString::fromUtf8(c.typed)).toStdString(), c.expected) << c.typed;
}

TEST(HelpSearchTest, EveryWordIsSearchedByItsStartInBothWidths) {
  const Case cases[] = {
      {"時報", "時報*"},
      {"時報*", "時報*"},
      {"  時報　設定 ", "時報* 設定*"},  // ideographic spaces separate words too
      {"アラーム", "(アラーム* OR ｱﾗｰﾑ*)"},
      {"vesk-reg", "\"vesk-reg\"*"},  // a hyphen is no operator
      {"a OR b", "a* OR b*"},
      {"\"two words\" three", "\"two words\" three*"},
      {"*", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vesk::help::PrefixSearchInput(QString::fromUtf8(c.typed)).toStdString(), c.expected) << c.typed;
}

}  // namespace
