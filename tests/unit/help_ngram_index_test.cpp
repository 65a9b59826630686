// The manual's index of character pairs: the text taken from a page, the
// pages a word is found in and their order, and what the reader refuses.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <string>

#include "platform/help/ngram_index.h"
#include "platform/help/page_text.h"

namespace {

TEST(HelpNgramIndexTest, APageGivesTheTextItsReaderSeesInBlocks) {
  const QString html = QString::fromUtf8(
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>ｱﾗｰﾑと &amp;\n時報</title>"
      "<style>h1 { color: red; }</style></head>\n<body>\n"
      "<h1 id=\"top\">ｱﾗｰﾑと時報</h1>\n"
      "<p>「ｱﾗｰﾑ<b>設定</b>」を\n   開きます<!-- 隠れた --><script>x < y</script>。</p>"
      "<table><tr><td>移</td><td>動</td></tr></table>"
      "<p><a href=\"a.html\" title=\"a > b\">ﾄﾞﾗｯｸﾞ&amp;ﾄﾞﾛｯﾌﾟ</a> &#8212; &#x3042;&lt;&unknown; x</p>"
      "<h3>小見出し<br>二行目</h3><ul><li>一つ目</li><li>二つ目</li></ul></body></html>");
  const QList<vesk::help::TextBlock> blocks = vesk::help::PageBlocks(html);
  const std::vector<std::pair<std::string, bool>> expected = {
      {"ｱﾗｰﾑと時報", true}, {"「ｱﾗｰﾑ設定」を 開きます。", false},  // inline markup joins, line breaks are spaces
      {"移", false},                                               // table cells are blocks of their own
      {"動", false},        {"ﾄﾞﾗｯｸﾞ&ﾄﾞﾛｯﾌﾟ — あ<&unknown; x", false},
      {"小見出し", true},   {"二行目", true},
      {"一つ目", false},    {"二つ目", false},
  };
  ASSERT_EQ(blocks.size(), qsizetype(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(blocks[i].text.toStdString(), expected[i].first) << i;
    EXPECT_EQ(blocks[i].heading, expected[i].second) << i;
  }
  EXPECT_EQ(vesk::help::PageTitle(html).toStdString(), "ｱﾗｰﾑと & 時報");
  EXPECT_TRUE(vesk::help::PageTitle("<p>no title</p>").isEmpty());
}

class NgramFindTest : public testing::Test {
 protected:
  const QList<vesk::help::PageToIndex> pages_ = {
      {"a.html", QString::fromUtf8("<title>A</title><h1>ｱﾗｰﾑ</h1><p>登録と録移と移動</p>")},
      {"d.html", QString::fromUtf8("<title>D</title><p>ｱﾗｰﾑ</p><p>ゴシック</p>")},
      {"b.html", QString::fromUtf8("<title>B</title><p>ｱﾌﾟﾘｹｰｼｮﾝ登録移動です。ｱﾗｰﾑ ｱﾗｰﾑ</p>")},
      {"c.html", QString::fromUtf8("<h2>登録移動</h2><p>Vesk-Reg</p>")},
  };

  std::string Find(const char* typed) {
    const std::optional<vesk::help::NgramIndex> index = vesk::help::NgramIndex::Read(vesk::help::BuildNgramIndex(pages_));
    if (!index) return "no index";
    QStringList found;
    for (int page : index->Find(QString::fromUtf8(typed).split(' ', Qt::SkipEmptyParts)))
      found << index->pages()[page].path;
    return found.join(' ').toStdString();
  }
};

TEST_F(NgramFindTest, WordsAreFoundWhereTheirCharactersStandTogetherHeadingsFirst) {
  struct Case {
    const char* typed;
    const char* found;
  };
  const Case cases[] = {
      {"登録移動", "c.html b.html"},         // a.html has every pair, but apart
      {"移動", "c.html a.html b.html"},      // the same count: the manual's order
      {"ｱﾗｰﾑ", "a.html b.html d.html"},      // heading, then two against one
      {"アラーム", "a.html b.html d.html"},  // either katakana width
      {"ｺﾞｼｯｸ", "d.html"},
      {"移", "c.html a.html b.html"},  // one character: a.html has it twice
      {"vesk-reg", "c.html"},          // any case
      {"登録 ｱﾗｰﾑ", "a.html b.html"},  // every word
      {"登録 存在", ""},
      {"ｱﾗｰﾑ登録", ""},                 // no word runs on into the next block
      {"ﾑ ｱ", "a.html b.html d.html"},  // words, not a phrase
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Find(c.typed), c.found) << c.typed;
}

TEST_F(NgramFindTest, PagesKeepTheirPathsAndTitles) {
  const std::optional<vesk::help::NgramIndex> index = vesk::help::NgramIndex::Read(vesk::help::BuildNgramIndex(pages_));
  ASSERT_TRUE(index);
  ASSERT_EQ(index->pages().size(), 4);
  EXPECT_EQ(index->pages()[0].path, "a.html");
  EXPECT_EQ(index->pages()[0].title, "A");
  EXPECT_EQ(index->pages()[3].title, "c.html");                             // no title: its path
  EXPECT_EQ(vesk::help::BuildNgramIndex(pages_), vesk::help::BuildNgramIndex(pages_));  // the same pages, the same file
}

// Every number of the file is checked before it is used; a file that is
// not wholly right is no index.
TEST(NgramReadTest, TheReaderRefusesWhatIsNotAnIndexInRange) {
  const QByteArray good = vesk::help::BuildNgramIndex({{"a.html", QString::fromUtf8("<h1>時報</h1><p>ｱﾗｰﾑ</p>")}});
  ASSERT_TRUE(vesk::help::NgramIndex::Read(good));
  const QJsonObject root = QJsonDocument::fromJson(good).object();
  auto edited = [&](const std::function<void(QJsonObject&)>& edit) {
    QJsonObject copy = root;
    edit(copy);
    return QJsonDocument(copy).toJson();
  };
  auto withPage = [&](const char* key, const QJsonValue& value) {
    return edited([&](QJsonObject& r) {
      QJsonArray pages = r["pages"].toArray();
      QJsonObject page = pages[0].toObject();
      page[key] = value;
      pages[0] = page;
      r["pages"] = pages;
    });
  };
  auto withGram = [&](const QString& key, const QJsonValue& value) {
    return edited([&](QJsonObject& r) {
      QJsonObject grams = r["grams"].toObject();
      grams[key] = value;
      r["grams"] = grams;
    });
  };
  const int length = root["pages"].toArray()[0].toObject()["length"].toInt();
  struct Case {
    const char* what;
    QByteArray data;
  };
  const Case cases[] = {
      {"empty", {}},
      {"not JSON", "vesk-ngrams"},
      {"cut short", good.left(good.size() / 2)},
      {"larger than the bound", good + QByteArray(vesk::help::NgramIndex::kMaxBytes, ' ')},
      {"another format", edited([](QJsonObject& r) { r["format"] = "other"; })},
      {"another version", edited([](QJsonObject& r) { r["version"] = 2; })},
      {"pages not a list", edited([](QJsonObject& r) { r["pages"] = 1; })},
      {"a page without a path", withPage("path", "")},
      {"a negative length", withPage("length", -1)},
      {"a fractional length", withPage("length", 2.5)},
      {"a heading past the end", withPage("headings", QJsonArray{0, length + 1})},
      {"a heading ending before it starts", withPage("headings", QJsonArray{2, 1})},
      {"half a heading", withPage("headings", QJsonArray{0})},
      {"no such page", withGram(QString::fromUtf8("時報"), QJsonArray{1, 0})},
      {"a pair past the page's end", withGram(QString::fromUtf8("時報"), QJsonArray{0, length - 1})},
      {"a negative position", withGram(QString::fromUtf8("時報"), QJsonArray{0, -1})},
      {"half a place", withGram(QString::fromUtf8("時報"), QJsonArray{0})},
      {"places out of order", withGram("xy", QJsonArray{0, 3, 0, 1})},
      {"the same place twice", withGram("xy", QJsonArray{0, 1, 0, 1})},
      {"places not a list", withGram("xy", 0)},
      {"three characters", withGram("xyz", QJsonArray{0, 1})},
      {"one character", withGram("x", QJsonArray{0, 1})},
  };
  for (const Case& c : cases) EXPECT_FALSE(vesk::help::NgramIndex::Read(c.data)) << c.what;
  // A pair made of two code points beyond the 16-bit range is one pair.
  EXPECT_TRUE(vesk::help::NgramIndex::Read(withGram(QString::fromUtf8("\U00020BB7\U00020BB7"), QJsonArray{0, 1})));
}

}  // namespace
