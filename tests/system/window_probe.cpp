// Shows one of the bar's forms on the real display and keeps it open until
// the process is ended, so that a test can look at the window as the window
// manager placed it: "about" the about box, "loading" the loading screen.
#include <QApplication>
#include <QIcon>
#include <string_view>

#include "bar/dialogs/frm_about.h"
#include "common/appearance.h"
#include "common/frm_loading.h"

int main(int argc, char** argv) {
  vesk::RegisterFontSubstitutions();
  QApplication app(argc, argv);
  QApplication::setWindowIcon(QIcon(":/vesk/vesk.svg"));  // as the bar's program does
  const std::string_view form = argc > 1 ? argv[1] : "";
  if (form == "about") {
    vesk::frmAbout about;
    about.exec();
    return 0;
  }
  if (form == "loading") {
    vesk::frmLoading::StepDelayMs = 24 * 3600 * 1000;  // the step never comes
    vesk::frmLoading::Run(nullptr, QString::fromUtf8("ﾛｰﾃﾞｨﾝｸﾞしています..."), vesk::frmLoading::Timer::Loading, {});
    return 0;
  }
  return 2;
}
