// The help engine as the programs reach it: libvesk_help.so in the program
// folder, loaded when help is first opened, so that a run that never opens
// help never maps Qt Help and Qt Sql.
#pragma once

#include <QString>
#include <string>

#include "platform/help_module/help_entries.h"

namespace vesk::help_module {

inline constexpr char kModuleFile[] = "libvesk_help.so";
inline constexpr char kJapanese[] = "ja";

class HelpModule {
 public:
  // The engine in `folder`/libvesk_help.so.
  explicit HelpModule(std::string folder);
  // The engine linked into the program: nothing is loaded.
  explicit HelpModule(const VeskHelpEntries& linked);

  // Shows the help window of `helpFile` (a compiled help file, .qch) on its
  // keyword index with `keyword` in the index's filter line, in `language`
  // ("ja" or "en"). Says so in a message box and returns false when the
  // manual, or the engine, cannot be opened.
  bool ShowKeywordIndex(const QString& helpFile, const QString& keyword, const QString& language = kJapanese);

  // Closes the help window if it shows the manual of `helpFile`; nothing to
  // do, and nothing loaded, when help was never opened.
  void Quit(const QString& helpFile);

 private:
  // The table, loaded on the first call; null with `error` set when the
  // module cannot be loaded.
  const VeskHelpEntries* Entries(QString& error);

  std::string folder_;
  const VeskHelpEntries* entries_ = nullptr;
};

}  // namespace vesk::help_module
