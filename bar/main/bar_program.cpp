#include "bar/main/bar_program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <iostream>

#include "common/appearance.h"
#include "bar/main/frm_vesk.h"
#include "common/lock_failure.h"
#include "bar/main/session_end.h"
#include "platform/icons/theme_lookup.h"
#include "platform/language/translations.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell.h"
#include "platform/system/display_start.h"
#include "platform/system/message_box.h"
#include "platform/glib/program_folder.h"
#include "platform/system/single_instance.h"
#include "platform/system/window_utils.h"
#include "settings/command_line.h"
#include "settings/debug_log.h"

namespace vesk {

int RunBar(int argc, char** argv, const std::function<void(frmVesk&)>& shown) {
  // Answered before the toolkit starts, so that they need no display.
  const ProgramDescription program{
      .name = "Vesk",
      .usage = "Vesk [--help | --version]",
      .summary = "The Vesk bar: a launcher of 150 entries on 15 pages, status panels, a daily\n"
                 "alarm and an hourly chime. It runs on X11 (on Wayland desktops through\n"
                 "XWayland); only one copy runs per user.\n"};
  if (const auto exitCode = HandleCommandLine(program, argc, argv, std::cout)) return *exitCode;
  RegisterFontSubstitutions();
  const auto app = system::OpenDisplayOrExit(argc, argv, "Vesk");
  // Before the first box or window, so that every text is in one language.
  const language::Translations translations(language::LanguageOfThisUser());
  QApplication::setWindowIcon(QIcon(":/vesk/vesk.svg"));  // every window's title bar
  QApplication::setQuitOnLastWindowClosed(false);

  const auto lock = system::AcquireSingleInstance("Vesk");
  if (lock.status() == system::SingleInstanceLock::Status::HeldByAnother) {
    system::ShowMessage(nullptr, QCoreApplication::translate("Vesk", "Veskは既に起動されています。"), "Vesk",
                          system::MessageIcon::None);
    return 0;
  }
  if (!lock.acquired()) {
    ShowLockFailure(lock, "Vesk");
    return 1;
  }

  icons::InitThemeLookup();
  // A store that another process holds fails one action instead of
  // freezing the window.
  registry::SetBusyWait(registry::kInteractiveBusyWaitMs);
  const std::string programFolder = glib::ProgramFolder();
  // The move utility is started from the bar's own folder; what fails to
  // open or start is told in the debug log.
  shell::SetProgramFolder(programFolder);
  shell::SetFailureLog([](const std::string& line) { AppendToDebugLog(line); });
  frmVesk bar(programFolder);
  CallOnSessionEnd(&bar, [&bar] { bar.Form_QueryUnload(); });
  bar.Form_Load();
  if (bar.IsUnloaded()) return 0;  // the session ended during start-up
  bar.show();
  if (shown) system::WhenExposed(&bar, [&bar, shown] { shown(bar); });
  return QApplication::exec();
}

}  // namespace vesk
