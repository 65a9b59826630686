// The real bar, whose Option button chooses the menu's item 1 (start the
// move utility and link to it) for as long as the options menu is not part
// of the bar: the system test clicks the button as a user clicks the item.
#include <QObject>

#include "bar/main/frm_vesk.h"
#include "bar/main/program.h"
#include "platform/controls/command3d.h"

int main(int argc, char** argv) {
  return vesk::RunBar(argc, argv, [](vesk::frmVesk& bar) {
    QObject::connect(bar.cm3Option, &controls::Command3D::clicked, &bar, [&bar] { bar.StartMoveUtility(); });
  });
}
