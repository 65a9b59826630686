/*
 * Scans the arguments for a help or version request, writes the answer to the caller's stream and
 * hands back exit code 0. The help text is fixed but for the two key tree paths, which are asked
 * of the registry module while printing.
 */
#include "bar/main/command_line.h"

#include <string_view>

#include "platform/registry/registry.h"
#include "settings/version.h"

namespace vesk {
namespace {

void PrintHelp(std::ostream& out) {
  out << "Usage: Vesk [--help | --version]\n"
         "The Vesk bar: a launcher of 150 entries on 15 pages, status panels, a daily\n"
         "alarm and an hourly chime. It runs on X11 (on Wayland desktops through\n"
         "XWayland); only one copy runs per user.\n"
         "\n"
         "Environment:\n"
         "  VESK_REGISTRY_DIR  keeps both key trees in this folder, as user.db and\n"
         "                     machine.db, instead of the places below\n"
         "  XDG_CONFIG_HOME    the per-user key tree is $XDG_CONFIG_HOME/vesk/registry.db\n"
         "                     (default ~/.config/vesk/registry.db)\n"
         "  XDG_RUNTIME_DIR    runtime folder, holding the lock Vesk.lock that keeps the\n"
         "                     bar to one copy (without it: /tmp/Vesk-<uid>.lock)\n"
         "  DISPLAY            the X display the bar opens\n"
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

std::optional<int> HandleCommandLine(int argc, char** argv, std::ostream& out) {
  // Starts at 1 because argv[0] is the program's name. The first match decides: "--version --help"
  // prints the version alone, and an unknown argument before it is passed over.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      PrintHelp(out);
      return 0;
    }
    if (argument == "--version") {
      out << VersionCaption() << "\n";
      return 0;
    }
  }
  // Empty is not the same as 0 here: an optional holding 0 means the request was answered, an
  // empty one that there was none.
  return std::nullopt;
}

}  // namespace vesk
