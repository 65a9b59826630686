#include "platform/help/search_input.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace vesk::help {
namespace {

// Full-width katakana → half-width, taken from the half-width block itself
// (U+FF65 ･ to U+FF9F ﾟ), whose compatibility forms are the full-width ones.
const QHash<char16_t, QChar>& FullToHalfWidth() {
  static const QHash<char16_t, QChar> table = [] {
    QHash<char16_t, QChar> map;
    for (char16_t half = 0xFF65; half <= 0xFF9F; ++half) {
      const QString full = QString(QChar(half)).normalized(QString::NormalizationForm_KC);
      if (full.size() == 1) map.insert(full[0].unicode(), QChar(half));
    }
    return map;
  }();
  return table;
}

bool IsVoicingMark(QChar c) { return c.unicode() == 0x3099 || c.unicode() == 0x309A; }

// A word the index's query language takes as it is: letters and digits only.
bool IsBareWord(const QString& word) {
  for (QChar c : word)
    if (c.unicode() < 0x80 && !c.isLetterOrNumber() && c != '_') return false;
  return true;
}

QString PrefixTerm(const QString& word) { return IsBareWord(word) ? word + '*' : '"' + word + "\"*"; }

bool IsOperator(const QString& word) { return word == "AND" || word == "OR" || word == "NOT"; }

const QRegularExpression& Spaces() {
  static const QRegularExpression space(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
  return space;
}

}  // namespace

QString HalfWidthKatakana(const QString& text) {
  // Decomposed, a voiced katakana is its plain form and a voicing mark.
  const QString decomposed = text.normalized(QString::NormalizationForm_D);
  QString result;
  bool afterKatakana = false;
  for (QChar c : decomposed) {
    const auto half = FullToHalfWidth().constFind(c.unicode());
    const bool convert = half != FullToHalfWidth().cend() && (!IsVoicingMark(c) || afterKatakana);
    result += convert ? *half : c;
    afterKatakana = convert;
  }
  // Voiced hiragana and the like become whole characters again.
  return result.normalized(QString::NormalizationForm_C);
}

QString SearchForm(const QString& text) { return HalfWidthKatakana(text).toCaseFolded(); }

bool HoldsJapanese(const QString& input) {
  for (QChar c : input) {
    const QChar::Script script = c.script();
    if (script == QChar::Script_Han || script == QChar::Script_Hiragana || script == QChar::Script_Katakana)
      return true;
  }
  return false;
}

QStringList SearchWords(const QString& input) {
  QStringList words;
  for (QString word : input.split(Spaces(), Qt::SkipEmptyParts)) {
    if (IsOperator(word)) continue;
    word.remove('"');
    while (word.endsWith('*')) word.chop(1);
    if (!word.isEmpty()) words << word;
  }
  return words;
}

QString PrefixSearchInput(const QString& input) {
  QStringList terms;
  bool inPhrase = false;
  for (QString word : input.split(Spaces(), Qt::SkipEmptyParts)) {
    if (inPhrase || word.startsWith('"')) {
      // A phrase ends at the word that holds its closing quote.
      if (word.count('"') % 2 == 1) inPhrase = !inPhrase;
      terms << word;
      continue;
    }
    if (IsOperator(word)) {
      terms << word;
      continue;
    }
    while (word.endsWith('*')) word.chop(1);
    if (word.isEmpty()) continue;
    const QString half = HalfWidthKatakana(word);
    terms << (half == word ? PrefixTerm(word) : '(' + PrefixTerm(word) + " OR " + PrefixTerm(half) + ')');
  }
  return terms.join(' ');
}

}  // namespace vesk::help
