// Which language the programs speak for a user's locale and VESK_LANGUAGE.
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/language/ui_language.h"

namespace {

using vesk::language::ChooseLanguage;
using vesk::language::Language;

TEST(UiLanguageTest, TheLocaleChoosesAndVeskLanguageOverrides) {
  struct Case {
    QStringList uiLanguages;  // as QLocale::system().uiLanguages() gives them
    const char* override;
    Language expected;
  };
  const Case cases[] = {
      {{"ja-JP", "ja-Jpan-JP", "ja"}, "", Language::Japanese},   // LANG=ja_JP.UTF-8
      {{"en-US", "en-Latn-US", "en"}, "", Language::English},    // LANG=en_US.UTF-8
      {{"en-GB", "en-Latn-GB", "en"}, "", Language::English},
      {{"C"}, "", Language::Japanese},                           // LANG=C.UTF-8, or no locale at all
      {{"POSIX"}, "", Language::Japanese},
      {{}, "", Language::Japanese},
      {{"fr", "fr-Latn-FR", "en", "en-US"}, "", Language::English},  // LANGUAGE=fr:en: the first we have
      {{"fr-FR", "ja-JP"}, "", Language::Japanese},
      {{"de-DE", "de"}, "", Language::Japanese},                 // no English of its own: the written texts
      {{"en_US"}, "", Language::English},
      {{"EN-us"}, "", Language::English},
      {{"enx"}, "", Language::Japanese},                         // another language, not English
      {{"C", "en-US"}, "", Language::Japanese},                  // C/POSIX decides where it stands
      {{"ja-JP"}, "en", Language::English},
      {{"en-US"}, "ja", Language::Japanese},
      {{"C"}, "en", Language::English},
      {{"en-US"}, "fr", Language::English},                      // an unknown override is no override
      {{"en-US"}, "EN", Language::English},
      {{"ja-JP"}, "EN", Language::Japanese},                     // written as --help says: ja or en
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseLanguage(c.uiLanguages, QString::fromUtf8(c.override)), c.expected)
        << c.uiLanguages.join(',').toStdString() << " / " << c.override;
}

}  // namespace
