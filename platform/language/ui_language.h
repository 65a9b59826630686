// Which language the programs speak. Their texts are written in Japanese;
// English comes through Qt's translation system.
#pragma once

#include <QString>
#include <QStringList>

namespace vesk::language {

enum class Language { Japanese, English };

// The language for a user whose UI languages are `uiLanguages` (as
// QLocale::uiLanguages gives them, most wanted first) and whose
// VESK_LANGUAGE is `override`: "ja" or "en" decides; otherwise the first of
// the list that is Japanese or English, and Japanese for C/POSIX, for a
// language with no translation and for an empty list.
Language ChooseLanguage(const QStringList& uiLanguages, const QString& override);

// The choice for this process: QLocale::system() and VESK_LANGUAGE.
Language LanguageOfThisUser();

// "ja" or "en", as the help engine names its manuals.
const char* LanguageCode(Language language);

}  // namespace vesk::language
