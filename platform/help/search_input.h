// What the user types into the help window, made to match the manual.
//
// The manual writes katakana in half-width forms as the programs' own texts
// do (ｱﾗｰﾑ), while an input method gives full-width ones (アラーム). And the
// full-text index splits text into words only at spaces and punctuation, so
// Japanese prose forms long words that a whole search word rarely equals.
#pragma once

#include <QString>
#include <QStringList>

namespace vesk::help {

// Full-width katakana (voiced ones included) in their half-width forms;
// everything else as it is.
QString HalfWidthKatakana(const QString& text);

// The form in which the text of pages and the words searched for are
// compared: katakana in half width, letters case folded.
QString SearchForm(const QString& text);

// Whether the input holds kanji or kana, whose words the full-text index
// cannot tell apart.
bool HoldsJapanese(const QString& input);

// The words of the input, to be found anywhere in the text: separated by
// spaces, without double quotes or the * of a prefix; AND, OR and NOT are
// no words.
QStringList SearchWords(const QString& input);

// A full-text query that finds words starting with each typed word, in
// either katakana width. Words are matched as plain text, so punctuation in
// them (vesk-reg) is no query syntax; the operators AND, OR and NOT and
// phrases in double quotes are passed on as typed.
QString PrefixSearchInput(const QString& input);

}  // namespace vesk::help
