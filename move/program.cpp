#include "move/program.h"

#include <QApplication>
#include <cstdio>
#include <string_view>

#include "bar/launcher/entry_icon.h"
#include "bar/main/appearance.h"
#include "move/frm_move.h"
#include "platform/icons/theme_lookup.h"
#include "platform/system/message_box.h"
#include "platform/system/program_folder.h"
#include "platform/system/single_instance.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"

namespace vesk {

int RunMove(int argc, char** argv) {
  // Answered before the toolkit starts, so that it needs no display.
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("VeskMove Ver%s\n", kVersion);
    return 0;
  }
  // The window is centred by the program itself, which only X11 allows.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  RegisterFontSubstitutions();
  QApplication app(argc, argv);  // takes the toolkit's own options out of argv
  QApplication::setApplicationName("VeskMove");

  // A second copy ends without a word; the bar's link reaches the first.
  const auto lock = platform::AcquireSingleInstance("VeskMove");
  if (lock.status() == platform::SingleInstanceLock::Status::HeldByAnother) return 0;
  if (argc != 2 || std::string_view(argv[1]) != "DDE") {
    platform::ShowMessage(nullptr, QString::fromUtf8("このﾌﾟﾛｸﾞﾗﾑはVeskのｱﾌﾟﾘｹｰｼｮﾝ登録移動ｺﾏﾝﾄﾞで起動して下さい。"),
                          "VeskMove", platform::MessageIcon::None);
    return 1;
  }

  icons::InitThemeLookup();
  AppFolder = platform::ProgramFolder();
  entry_icon::SetFailureLogging(false);
  frmMove form;
  form.Form_Load();
  form.show();
  form.raise();
  form.activateWindow();
  return QApplication::exec();
}

}  // namespace vesk
