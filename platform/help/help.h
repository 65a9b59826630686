// The help engine as the programs use it: open a help file on its keyword
// index, and close its window again. There is one help window per process,
// however often it is asked for.
#pragma once

#include <QString>

namespace vesk::help {

class HelpWindow;

// Shows the help window of `helpFile` (a compiled help file, .qch) on its
// keyword index with `keyword` in the index's filter line; an open window
// comes to the front. Says so in a message box and returns false when the
// file cannot be opened.
bool ShowKeywordIndex(const QString& helpFile, const QString& keyword);

// Closes the help window if it shows `helpFile`.
void Quit(const QString& helpFile);

// The help window, shown or hidden; null when there is none.
HelpWindow* Window();

}  // namespace vesk::help
