/*
 * Answers the help and version options from argv alone, without needing an application object.
 * HandleCommandLine parses the arguments, prints the answer to the given stream and returns exit
 * code 0, or returns nullopt to let the program start.
 */
#include "settings/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include "platform/registry/registry.h"
#include "settings/version.h"

namespace vesk {
namespace {

// The lock file's name is built from program.name, so that has to be the name the lock is taken
// under. Both store paths are asked for at the time of printing, so the help shows the ones in
// force for this run.
void PrintHelp(const ProgramDescription& program, std::ostream& out) {
  out << "Usage: " << program.usage << "\n"
      << program.summary
      << "\n"
         "Environment:\n"
         "  VESK_REGISTRY_DIR  keeps both key trees in this folder, as user.db and\n"
         "                     machine.db, instead of the places below\n"
         "  XDG_CONFIG_HOME    the per-user key tree is $XDG_CONFIG_HOME/vesk/registry.db\n"
         "                     (default ~/.config/vesk/registry.db)\n"
         "  XDG_RUNTIME_DIR    runtime folder, holding the lock "
      << program.name << ".lock that keeps the\n"
      << "                     program to one copy (without a private one of this user:\n"
         "                     $XDG_CACHE_HOME/vesk/runtime, default ~/.cache/vesk/runtime)\n"
         "  DISPLAY            the X display the program opens\n"
         "  VESK_LANGUAGE      ja or en: the language of the windows and the help;\n"
         "                     without it English for an English locale (LANGUAGE,\n"
         "                     LC_ALL, LC_MESSAGES, LANG), else Japanese\n"
         "\n"
         "Key trees now:\n"
         "  per user      "
      << registry::StorePath(registry::HKEY_CURRENT_USER)
      << "\n"
         "  machine-wide  "
      << registry::StorePath(registry::HKEY_LOCAL_MACHINE)
      << "\n"
         "Settings are shown and changed with vesk-reg (see vesk-reg --help).\n";
}

}  // namespace

std::optional<int> HandleCommandLine(const ProgramDescription& program, int argc, char** argv,
                                     std::ostream& out) {
  // Holds argv[0] too: the parser takes the first element as the program's name and skips it, so
  // leaving it out would lose the first real option.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  // A single dash starts one word, not letters to combine: the toolkit's
  // own -stylesheet holds an "h".
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // Both spellings belong to one option, but optionNames() reports the one that was typed, which
  // is why the loop below compares with each. In the long-option mode "-help" works like "--help".
  parser.addOptions({QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}),
                     QCommandLineOption(QStringLiteral("version"))});
  // Anything else is the toolkit's or the program's to take: no error here.
  parser.parse(arguments);
  // The first of them that was given answers.
  for (const QString& name : parser.optionNames()) {
    // The names come in command-line order: "--version --help" prints the version line and returns
    // before the help is reached.
    if (name == QLatin1String("version")) {
      out << program.name << " Ver" << kVersion << "\n";
      return 0;
    }
    if (name == QLatin1String("h") || name == QLatin1String("help")) {
      PrintHelp(program, out);
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace vesk
