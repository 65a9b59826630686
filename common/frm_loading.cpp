/*
 * Runs a piece of start-up work behind a modal window. Run builds the window on the stack, starts
 * one of the two timers and enters exec(); the timer then fires inside that event loop, RunStep
 * calls the step, and accept() ends the loop. Run therefore returns only after the work is done,
 * and the two helper functions rely on this when their steps capture local variables and
 * parameters by reference.
 */
#include "common/frm_loading.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <cmath>

#include "common/appearance.h"
#include "common/registry_failure.h"
#include "platform/system/twips.h"
#include "platform/system/window_utils.h"
#include "settings/launcher_entries.h"
#include "settings/load_all_settings.h"
#include "settings/settings.h"
#include "settings/version.h"

namespace vesk {

using system::TwipsToPixelRect;

frmLoading::frmLoading(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblThisApp(new QLabel(this)),
      lblMsg(new QLabel(this)),
      prgLoading(new QProgressBar(this)) {
  setWindowTitle("Vesk");
  // 270 × 105 pixels at 15 twips to the pixel.
  setFixedSize(TwipsToPixelRect(0, 0, 4050, 1575).size());
  setFont(FormFont(9.75));

  auto* imgIcon = new QLabel(this);
  imgIcon->setGeometry(TwipsToPixelRect(120, 120, 480, 480));
  imgIcon->setPixmap(QIcon(":/vesk/vesk.svg").pixmap(32, 32));
  lblThisApp->setGeometry(TwipsToPixelRect(840, 240, 1695, 255));
  lblThisApp->setFont(FormFont(11.25));
  prgLoading->setGeometry(TwipsToPixelRect(480, 840, 3375, 255));
  prgLoading->setRange(0, 100);
  prgLoading->setValue(0);
  prgLoading->setTextVisible(false);
  lblMsg->setGeometry(TwipsToPixelRect(120, 1200, 3255, 255));

  for (QTimer* timer : {&tmrInitial, &tmrLoading}) {
    timer->setSingleShot(true);
    // The pointer is captured by value, because the loop variable is gone by the time a timer
    // fires.
    connect(timer, &QTimer::timeout, this, [this, timer] { RunStep(*timer); });
  }
  Form_Load();
}

void frmLoading::Form_Load() {
  lblThisApp->setText(QString::fromStdString(VersionCaption()));
  lblMsg->setText(QCoreApplication::translate("frmLoading", "ﾛｰﾃﾞｨﾝｸﾞしています..."));
}

void frmLoading::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centring follows the base handler and is repeated at each show.
  system::CenterForm(this);
}

// Its step closes it with accept(), which asks no close event.
void frmLoading::closeEvent(QCloseEvent* event) { event->ignore(); }

void frmLoading::Run(QWidget* parent, const QString& message, Timer timer, Step step) {
  frmLoading screen(parent);
  screen.step_ = std::move(step);
  screen.lblMsg->setText(message);
  QTimer& chosen = timer == Timer::Initial ? screen.tmrInitial : screen.tmrLoading;
  // Read at each Run, so a changed StepDelayMs takes effect from the next screen on.
  chosen.setInterval(StepDelayMs);
  chosen.start();
  screen.exec();
}

void frmLoading::RunStep(QTimer& timer) {
  timer.stop();
  // An empty step is allowed: the screen then just closes after its delay.
  if (step_) step_(*this);
  accept();
}

// QProgressBar ignores a value outside its range of 0 to 100, so the bar stays where it was.
void frmLoading::SetProgress(int value) { prgLoading->setValue(value); }

void frmLoading::ProcessEvents() { QApplication::processEvents(); }

int LoadingProgress(int entry, int scale) {
  // The division is done in double, since whole numbers would give 0 for every entry below 150.
  // Entry 75 on a scale of 90 gives 45; on a scale of 45 it gives 22.5, which becomes 22.
  return static_cast<int>(std::nearbyint(static_cast<double>(entry) / kEntryCount * scale));
}

void RunInitialiseEntries(QWidget* parent, const KeyTree& tree) {
  registry::Code code = registry::kSuccess;
  frmLoading::Run(parent, QCoreApplication::translate("frmLoading", "初期設定をしています..."), frmLoading::Timer::Initial,
                  [&code, &tree](frmLoading& screen) {
                    // The code is only kept here; showing the box inside the step would hold the
                    // loading screen open behind it.
                    code = InitialiseEntries(tree);
                    screen.SetProgress(100);
                  });
  // Shown once the screen has gone, so that it stands alone.
  if (code != registry::kSuccess) ShowRegistryFailure();
}

void RunLoadAllSettings(QWidget* parent, SettingsStore& settings, EntryStore& entries, frmLoading::Step afterRead) {
  frmLoading::Run(parent, QCoreApplication::translate("frmLoading", "ﾛｰﾃﾞｨﾝｸﾞしています..."), frmLoading::Timer::Loading,
                  [&](frmLoading& screen) {
                    // Must finish before afterRead, which may draw from the filled stores and let
                    // window messages run.
                    LoadAllSettings(settings, entries);
                    if (afterRead) afterRead(screen);
                    screen.SetProgress(100);
                  });
}

}  // namespace vesk
