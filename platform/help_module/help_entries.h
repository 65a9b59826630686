/* The help engine's entry table: what libvesk_help.so offers the programs
   that load it, in C types, so that the table alone is the boundary. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* Raised when an entry changes, so that an old module is refused. */
#define VESK_HELP_ENTRIES_VERSION 1u

/* Receives a text (UTF-8) from the engine. */
typedef void (*VeskHelpTell)(void* context, const char* text);

typedef struct VeskHelpEntries {
  unsigned version; /* VESK_HELP_ENTRIES_VERSION */
  /* Shows the keyword index of help_file's manual in `language` ("ja" or
     "en") with `keyword` in its filter line. Returns 1; or 0 after telling
     `tell` the message that says why the manual cannot be opened. */
  int (*show_keyword_index)(const char* help_file, const char* keyword, const char* language, VeskHelpTell tell,
                            void* context);
  /* Closes the help window if it shows help_file's manual. */
  void (*quit)(const char* help_file);
} VeskHelpEntries;

/* The one symbol the module exports. */
#define VESK_HELP_ENTRIES_SYMBOL "vesk_help_entries"
typedef const VeskHelpEntries* (*VeskHelpEntriesFunction)(void);

#ifdef __cplusplus
}
#endif
