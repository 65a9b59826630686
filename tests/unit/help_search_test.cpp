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

// Input with kanji or kana is searched for inside the text, word by word.
TEST(HelpSearchTest, JapaneseInputIsSearchedForWordByWordInsideTheText) {
  struct Routed {
    const char* typed;
    bool japanese;
  };
  const Routed routes[] = {
      {"時報", true},      {"ｱﾗｰﾑ", true},        {"アラーム", true},  {"がぱ", true}, {"vesk-reg ﾊﾞｯｸｱｯﾌﾟ", true},
      {"vesk-reg", false}, {"ＡＢＣ１２", false}, {"「」、。", false}, {"", false},
  };
  for (const Routed& r : routes) EXPECT_EQ(vesk::help::HoldsJapanese(QString::fromUtf8(r.typed)), r.japanese) << r.typed;

  const Case words[] = {
      {"  時報　設定 ", "時報|設定"},
      {"\"ｱﾗｰﾑ 時報\" AND 鳴らす* OR NOT", "ｱﾗｰﾑ|時報|鳴らす"},
      {"* \"\"", ""},
  };
  for (const Case& c : words)
    EXPECT_EQ(vesk::help::SearchWords(QString::fromUtf8(c.typed)).join('|').toStdString(), c.expected) << c.typed;
  EXPECT_EQ(vesk::help::SearchForm(QString::fromUtf8("Vesk-Reg アラーム")).toStdString(), "vesk-reg ｱﾗｰﾑ");
}

}  // namespace
