#include "bar/main/program.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "bar/main/appearance.h"
#include "bar/main/frm_vesk.h"
#include "bar/main/session_end.h"
#include "platform/icons/theme_lookup.h"
#include "platform/system/message_box.h"
#include "platform/system/single_instance.h"
#include "platform/system/window_utils.h"
#include "settings/settings.h"
#include "settings/version.h"

namespace vesk {
namespace {

std::string ProgramFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path().string() : exe.parent_path().string();
}

}  // namespace

int RunBar(int argc, char** argv, const std::function<void(frmVesk&)>& shown) {
  // Answered before the toolkit starts, so that it needs no display.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--version") {
      std::printf("%s\n", VersionCaption().c_str());
      return 0;
    }
  }
  // The bar places its own window, which only X11 allows.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  RegisterFontSubstitutions();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Vesk");
  QApplication::setWindowIcon(QIcon(":/vesk/vesk.svg"));  // every window's title bar
  QApplication::setQuitOnLastWindowClosed(false);

  const auto lock = platform::AcquireSingleInstance("Vesk");
  if (lock.status() == platform::SingleInstanceLock::Status::HeldByAnother) {
    platform::ShowMessage(nullptr, QString::fromUtf8("Veskは既に起動されています。"), "Vesk",
                          platform::MessageIcon::None);
    return 0;
  }

  icons::InitThemeLookup();
  AppFolder = ProgramFolder();
  frmVesk bar;
  CallOnSessionEnd(&bar, [&bar] { bar.Form_QueryUnload(); });
  bar.Form_Load();
  if (bar.IsUnloaded()) return 0;  // the session ended during start-up
  bar.show();
  if (shown) platform::WhenExposed(&bar, [&bar, shown] { shown(bar); });
  return QApplication::exec();
}

}  // namespace vesk
