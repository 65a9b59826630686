/*
 * Brings the bar up and runs it until exit. A second copy is turned away before any bar window is
 * built. The shutdown is hooked up before Form_Load, because loading lets events run and the
 * session may end meanwhile, and the window is shown only if that has not happened.
 */
#include "bar/main/program.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include "bar/main/appearance.h"
#include "bar/main/frm_vesk.h"
#include "bar/main/session_end.h"
#include "platform/icons/theme_lookup.h"
#include "platform/system/message_box.h"
#include "platform/system/program_folder.h"
#include "platform/system/single_instance.h"
#include "settings/settings.h"

namespace vesk {
namespace {

// Calls `shown` at the first moment the window is exposed.
void WhenExposed(frmVesk& bar, const std::function<void(frmVesk&)>& shown) {
  // An interval of 0 tests once per pass of the event loop; as a child of the bar, the timer
  // cannot outlive it.
  auto* poll = new QTimer(&bar);
  QObject::connect(poll, &QTimer::timeout, &bar, [&bar, poll, shown] {
    if (!bar.windowHandle() || !bar.windowHandle()->isExposed()) return;
    // Stopped before the callback, so that events run inside it cannot call it again.
    poll->stop();
    poll->deleteLater();
    shown(bar);
  });
  poll->start(0);
}

}  // namespace

int RunBar(int argc, char** argv, const std::function<void(frmVesk&)>& shown) {
  // The bar places its own window, which only X11 allows.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  RegisterFontSubstitutions();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Vesk");
  // Closing a window does not end the event loop; EndProcess does, as the last step of the
  // shutdown.
  QApplication::setQuitOnLastWindowClosed(false);

  const auto lock = platform::AcquireSingleInstance("Vesk");
  if (lock.status() == platform::SingleInstanceLock::Status::HeldByAnother) {
    platform::ShowMessage(nullptr, QString::fromUtf8("Veskは既に起動されています。"), "Vesk",
                          platform::MessageIcon::None);
    return 0;
  }

  icons::InitThemeLookup();
  AppFolder = platform::ProgramFolder();
  frmVesk bar;
  CallOnSessionEnd(&bar, [&bar] { bar.Form_QueryUnload(); });
  bar.Form_Load();
  if (bar.IsUnloaded()) return 0;  // the session ended during start-up
  bar.show();
  if (shown) WhenExposed(bar, shown);
  return QApplication::exec();
}

}  // namespace vesk
