// The bar's program with its settings dialog opened as soon as the bar is on
// the screen, as the bar's menu opens it, so that a test can drive the
// dialog with real keys and clicks.
#include <QTimer>

#include "bar/main/frm_vesk.h"
#include "bar/main/program.h"
#include "bar/setup/frm_setup.h"

int main(int argc, char** argv) {
  return vesk::RunBar(argc, argv, [](vesk::frmVesk& bar) {
    QTimer::singleShot(0, &bar, [&bar] { vesk::frmSetup::ShowModal(bar); });
  });
}
