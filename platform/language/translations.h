// The translations a program installs at start-up, so that its own texts
// and the texts Qt draws (message box buttons, file and colour choosers,
// context menus) are in one language.
#pragma once

#include <QTranslator>
#include <memory>
#include <vector>

#include "platform/language/ui_language.h"

namespace vesk::language {

// Installed for as long as the object lives; made before the first widget.
// Japanese: Qt's own Japanese texts (qtbase_ja) beside ours, which are
// written in Japanese. English: our English texts beside Qt's, which are
// written in English. The help window's texts follow the language it is
// opened in (help::ShowKeywordIndex).
class Translations {
 public:
  explicit Translations(Language language);
  ~Translations();
  Translations(const Translations&) = delete;
  Translations& operator=(const Translations&) = delete;

  Language language() const { return language_; }

 private:
  void Install(const QString& file, const QString& folder = QString());

  Language language_;
  std::vector<std::unique_ptr<QTranslator>> installed_;
};

}  // namespace vesk::language
