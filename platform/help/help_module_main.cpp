// libvesk_help.so: the help engine, loaded by the programs when help is
// first opened (platform/help_module). Its one export is the entry table.
#include "platform/help/help.h"

extern "C" __attribute__((visibility("default"))) const VeskHelpEntries* vesk_help_entries() {
  return &vesk::help::Entries();
}
