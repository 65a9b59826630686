/*
 * Runs slow start-up work behind a modal progress box. Run builds the screen on the stack, starts
 * one of its two timers and enters exec; the timeout reaches RunStep, which runs the stored step
 * and then accepts, which ends exec. The two functions at the end supply the steps, which move the
 * bar through SetProgress and let events run through ProcessEvents.
 */
#include "bar/main/frm_loading.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>

#include "bar/main/registry_failure.h"
#include "platform/system/twips.h"
#include "platform/system/window_utils.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"
#include "settings/version.h"

namespace vesk {

using platform::TwipsToPixelRect;

frmLoading::frmLoading(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblThisApp(new QLabel(this)),
      lblMsg(new QLabel(this)),
      prgLoading(new QProgressBar(this)) {
  setWindowTitle("Vesk");
  setFixedSize(TwipsToPixelRect(0, 0, 4050, 1575).size());
  QFont font(QString::fromUtf8(kDesignFont));
  font.setPointSizeF(9.75);
  setFont(font);

  auto* imgIcon = new QLabel(this);
  imgIcon->setGeometry(TwipsToPixelRect(120, 120, 480, 480));
  imgIcon->setPixmap(QIcon(":/vesk/vesk.svg").pixmap(32, 32));
  lblThisApp->setGeometry(TwipsToPixelRect(840, 240, 1695, 255));
  QFont titleFont = font;
  titleFont.setPointSizeF(11.25);
  lblThisApp->setFont(titleFont);
  prgLoading->setGeometry(TwipsToPixelRect(480, 840, 3375, 255));
  prgLoading->setRange(0, 100);
  prgLoading->setValue(0);
  prgLoading->setTextVisible(false);
  lblMsg->setGeometry(TwipsToPixelRect(120, 1200, 3255, 255));

  for (QTimer* timer : {&tmrInitial, &tmrLoading}) {
    timer->setSingleShot(true);
    // The pointer is captured by value, since the loop variable is gone by the time the timer
    // fires.
    connect(timer, &QTimer::timeout, this, [this, timer] { RunStep(*timer); });
  }
  Form_Load();
}

void frmLoading::Form_Load() {
  lblThisApp->setText(QString::fromStdString(VersionCaption()));
  lblMsg->setText(QString::fromUtf8("ﾛｰﾃﾞｨﾝｸﾞしています..."));
}

void frmLoading::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  platform::CenterForm(this);
}

void frmLoading::Run(QWidget* parent, const QString& message, Timer timer, Step step) {
  frmLoading screen(parent);
  screen.step_ = std::move(step);
  screen.lblMsg->setText(message);
  QTimer& chosen = timer == Timer::Initial ? screen.tmrInitial : screen.tmrLoading;
  chosen.setInterval(StepDelayMs);
  // Started before exec, which blocks; the timeout is delivered by the event loop that exec runs.
  chosen.start();
  screen.exec();
}

void frmLoading::RunStep(QTimer& timer) {
  timer.stop();
  // An empty step is allowed: the screen then just closes after its delay.
  if (step_) step_(*this);
  accept();
}

void frmLoading::SetProgress(int value) { prgLoading->setValue(value); }

void frmLoading::ProcessEvents() { QApplication::processEvents(); }

void RunInitialiseEntries(QWidget* parent) {
  frmLoading::Run(parent, QString::fromUtf8("初期設定をしています..."), frmLoading::Timer::Initial,
                  [](frmLoading& screen) {
                    // A failed write is reported from inside the step, so the loading screen is
                    // still open at that point.
                    if (!InitialiseEntries([&](int p) { screen.SetProgress(p); }, frmLoading::ProcessEvents))
                      ShowRegistryFailure();
                  });
}

void RunLoadAllSettings(QWidget* parent, EntryLoadHooks hooks) {
  frmLoading::Run(parent, QString::fromUtf8("ﾛｰﾃﾞｨﾝｸﾞしています..."), frmLoading::Timer::Loading,
                  [&hooks](frmLoading& screen) {
                    // These two hooks are overwritten whatever the caller put in them, as they
                    // need the screen that exists only now.
                    hooks.setProgress = [&](int p) { screen.SetProgress(p); };
                    hooks.processEvents = frmLoading::ProcessEvents;
                    LoadAllSettings(hooks);
                  });
}

}  // namespace vesk
