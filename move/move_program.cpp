#include "move/move_program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <iostream>
#include <string_view>

#include "common/entry_icon.h"
#include "common/appearance.h"
#include "common/lock_failure.h"
#include "move/frm_move.h"
#include "platform/icons/theme_lookup.h"
#include "platform/language/translations.h"
#include "platform/registry/registry.h"
#include "platform/system/display_start.h"
#include "platform/system/message_box.h"
#include "platform/glib/program_folder.h"
#include "platform/system/single_instance.h"
#include "settings/command_line.h"
#include "settings/registry_tree.h"

namespace vesk {

bool StartedByTheBar(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "DDE") return true;
  system::ShowMessage(nullptr, QCoreApplication::translate("VeskMove", "このﾌﾟﾛｸﾞﾗﾑはVeskのｱﾌﾟﾘｹｰｼｮﾝ登録移動ｺﾏﾝﾄﾞで起動して下さい。"),
                        "VeskMove", system::MessageIcon::None);
  return false;
}

int RunMove(int argc, char** argv) {
  const ProgramDescription program{
      .name = "VeskMove",
      .usage = "VeskMove DDE | --help | --version",
      .summary = "VeskMove moves, copies, exchanges and clears the launcher entries of the\n"
                 "Vesk bar. The bar starts it from its Option menu with the argument DDE\n"
                 "and shows the changes when its window closes; only one copy runs per user.\n"};
  // Answered before the toolkit starts, so that they need no display.
  if (const auto exitCode = HandleCommandLine(program, argc, argv, std::cout)) return *exitCode;
  RegisterFontSubstitutions();
  // Takes the toolkit's own options out of argv.
  const auto app = system::OpenDisplayOrExit(argc, argv, "VeskMove");
  // Before the first box or window, so that every text is in one language.
  const language::Translations translations(language::LanguageOfThisUser());
  QApplication::setWindowIcon(QIcon(":/vesk/vesk.svg"));  // every window's title bar

  // A second copy ends without a word; the bar's link reaches the first.
  const auto lock = system::AcquireSingleInstance("VeskMove");
  if (lock.status() == system::SingleInstanceLock::Status::HeldByAnother) return 0;
  if (!lock.acquired()) {
    ShowLockFailure(lock, "VeskMove");
    return 1;
  }
  if (!StartedByTheBar(argc, argv)) return 1;

  icons::InitThemeLookup();
  // A store that another process holds fails one operation instead of
  // freezing the window.
  registry::SetBusyWait(registry::kInteractiveBusyWaitMs);
  SetEntryIconFailureLogging(false);
  frmMove form(glib::ProgramFolder());
  form.Form_Load();
  form.show();
  form.raise();
  form.activateWindow();
  return QApplication::exec();
}

}  // namespace vesk
