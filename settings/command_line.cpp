#include "settings/command_line.h"

#include <string_view>

#include "platform/registry/registry.h"
#include "settings/version.h"

namespace vesk {
namespace {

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
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      PrintHelp(program, out);
      return 0;
    }
    if (argument == "--version") {
      out << program.name << " Ver" << kVersion << "\n";
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace vesk
