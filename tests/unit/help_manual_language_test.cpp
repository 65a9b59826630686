// Which help file holds the manual of each language.
#include <gtest/gtest.h>

#include "platform/help/manual_language.h"

namespace {

TEST(HelpManualLanguageTest, TheEnglishManualIsBesideTheJapaneseOne) {
  struct Case {
    const char* helpFile;
    const char* language;
    const char* expected;
  };
  const Case cases[] = {
      {"/usr/lib/vesk/Vesk.qch", "ja", "/usr/lib/vesk/Vesk.qch"},
      {"/usr/lib/vesk/Vesk.qch", "en", "/usr/lib/vesk/Vesk_en.qch"},
      {"/usr/lib/vesk/Vesk.qch", "", "/usr/lib/vesk/Vesk.qch"},             // no choice made: Japanese
      {"/usr/lib/vesk/Vesk.qch", "fr", "/usr/lib/vesk/Vesk.qch"},           // no manual of its own
      {"/opt/my apps/v.1/Vesk.qch", "en", "/opt/my apps/v.1/Vesk_en.qch"},  // dots and spaces in folders
      {"Vesk.qch", "en", "Vesk_en.qch"},
      {"/usr/lib/vesk/Vesk", "en", "/usr/lib/vesk/Vesk_en"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vesk::help::ManualFileFor(QString::fromUtf8(c.helpFile), c.language).toStdString(), c.expected)
        << c.helpFile << " " << c.language;
}

}  // namespace
