/*
 * Loads the one Qt translation file a language needs and keeps it installed in the application
 * until the object is destroyed.
 */
#include "platform/language/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace vesk::language {

Translations::Translations(Language language) : language_(language) {
  if (language == Language::English)
    Install(QStringLiteral(":/vesk/translations/vesk_en.qm"));
  else
    Install(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

Translations::~Translations() {
  // Runs before installed_ is destroyed, while the pointers are still valid.
  for (const auto& translator : installed_) QCoreApplication::removeTranslator(translator.get());
}

void Translations::Install(const QString& file, const QString& folder) {
  auto translator = std::make_unique<QTranslator>();
  // A missing file leaves those texts as they are written; the program
  // still works.
  if (!translator->load(file, folder)) {
    qWarning("language: cannot load the translation %s", qPrintable(file));
    return;
  }
  // Qt does not take ownership, so installed_ has to keep the translator alive.
  QCoreApplication::installTranslator(translator.get());
  installed_.push_back(std::move(translator));
}

}  // namespace vesk::language
