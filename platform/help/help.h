// The help engine as the programs use it, through the entry table of
// libvesk_help.so (help_module.h): open a help file on its keyword index,
// and close its window again. There is one help window per process, however
// often it is asked for.
#pragma once

#include <QString>

#include "platform/help/manual_language.h"
#include "platform/help_module/help_entries.h"

namespace vesk::help {

class HelpWindow;

// Shows the help window of `helpFile` (a compiled help file, .qch) on its
// keyword index with `keyword` in the index's filter line; an open window
// comes to the front. `language` ("ja" or "en", see manual_language.h)
// picks the manual, and the window's own texts follow it; a window of the
// other language is replaced. Returns the message that says why when the
// manual cannot be opened (the caller shows it), else an empty text.
QString OpenKeywordIndex(const QString& helpFile, const QString& keyword, const QString& language = kJapanese);

// Closes the help window if it shows the manual of `helpFile`, in either
// language.
void Quit(const QString& helpFile);

// The help window, shown or hidden; null when there is none.
HelpWindow* Window();

// The entry table over OpenKeywordIndex and Quit.
const VeskHelpEntries& Entries();

}  // namespace vesk::help
