#include "platform/language/ui_language.h"

#include <QLocale>

namespace vesk::language {
namespace {

// The primary subtag: "en" of "en-US", "en_GB" or "en".
QString PrimaryTag(const QString& tag) {
  qsizetype cut = tag.size();
  for (const QChar separator : {QChar('-'), QChar('_'), QChar('.'), QChar('@')}) {
    const qsizetype at = tag.indexOf(separator);
    if (at >= 0 && at < cut) cut = at;
  }
  return tag.left(cut).toLower();
}

}  // namespace

Language ChooseLanguage(const QStringList& uiLanguages, const QString& override) {
  if (override == QLatin1String("ja")) return Language::Japanese;
  if (override == QLatin1String("en")) return Language::English;
  for (const QString& tag : uiLanguages) {
    const QString primary = PrimaryTag(tag);
    // A user without a locale reads the texts as they are written.
    if (primary == QLatin1String("c") || primary == QLatin1String("posix")) return Language::Japanese;
    if (primary == QLatin1String("ja")) return Language::Japanese;
    if (primary == QLatin1String("en")) return Language::English;
  }
  return Language::Japanese;
}

Language LanguageOfThisUser() {
  return ChooseLanguage(QLocale::system().uiLanguages(), qEnvironmentVariable("VESK_LANGUAGE"));
}

const char* LanguageCode(Language language) { return language == Language::English ? "en" : "ja"; }

}  // namespace vesk::language
