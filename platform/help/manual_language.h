// The manual of each language. A program names one help file, the Japanese
// manual (Vesk.qch); the English manual is the file beside it with "_en"
// added to its name (Vesk_en.qch).
#pragma once

#include <QString>

namespace vesk::help {

inline constexpr char kJapanese[] = "ja";
inline constexpr char kEnglish[] = "en";

// The help file of the manual in `language`: "en" is English, anything else
// Japanese, the language the programs are written in.
QString ManualFileFor(const QString& helpFile, const QString& language);

}  // namespace vesk::help
