#include "bar/tips/tip_controller.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QScreen>
#include <exception>

#include "platform/controls/color.h"
#include "platform/system/message_box.h"

namespace vesk {

TipController::TipController(QWidget* bar, const SettingsStore& settings, const EntryStore& entries,
                             ButtonFinder buttonOf, std::function<int()> currentPage)
    : bar_(bar),
      settings_(settings),
      entries_(entries),
      buttonOf_(std::move(buttonOf)),
      currentPage_(std::move(currentPage)),
      pointerWatch_(bar) {
  connect(&tmrToolTips, &QTimer::timeout, this, &TipController::tmrToolTips_Timer);
}

TipController::~TipController() = default;

bool TipController::TipWindowShown() const { return tipWindow_ && tipWindow_->isVisible(); }

bool TipController::TakeTicked() {
  const bool ticked = TipsTimerTicked != 0;
  TipsTimerTicked = 0;
  return ticked;
}

void TipController::HideToolTip() {
  if (tipWindow_) tipWindow_->hide();
}

void TipController::ShowToolTip(const QString& text, const QColor& color) {
  if (text.isEmpty()) {
    HideToolTip();
    return;
  }
  // No tip over a modal window, and none left standing from before it.
  if (QApplication::activeModalWidget()) {
    HideToolTip();
    return;
  }
  if (!tipWindow_) tipWindow_ = std::make_unique<frmTips>();
  frmTips& tips = *tipWindow_;
  tips.hide();
  QPalette background = tips.palette();
  background.setColor(QPalette::Window, color);
  tips.setPalette(background);
  tips.lblToolTip->setText(text);
  tips.lblToolTip->adjustSize();

  const QPoint pointer = PointerPosition();
  const int width = tips.lblToolTip->width() + 4;
  int left = pointer.x() - 2;
  const QScreen* screen = QGuiApplication::screenAt(pointer);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    const int screenRight = screen->geometry().x() + screen->geometry().width();
    if (left + width > screenRight) left = screenRight - width;
  }
  tips.setGeometry(left, pointer.y() + 18, width, tips.lblToolTip->height() + 2);
  tips.show();
  tips.raise();
}

QPoint TipController::AskedPointerPosition() const { return pointerProbe_ ? pointerProbe_() : QCursor::pos(); }

QPoint TipController::PointerPosition() {
  if (!pointerProbe_)
    if (const auto over = pointerWatch_.PointerOver()) return *over;
  return AskedPointerPosition();
}

QWidget* TipController::WidgetUnderPointer() {
  // Over the bar, its events tell where the pointer is and Qt which child
  // is there: no round trip to the display server, 200 times a second.
  // A modal window blocks the bar's events, so they tell nothing then.
  const bool eventsTell = !pointerProbe_ && !QApplication::activeModalWidget();
  if (eventsTell && lastAsked_.isValid() && !lastAsked_.hasExpired(kConfirmMs))
    if (const auto over = pointerWatch_.PointerOver(); over && bar_->geometry().contains(*over)) {
      QWidget* child = bar_->childAt(bar_->mapFromGlobal(*over));
      return child ? child : bar_;
    }
  // Off the bar, or another window over it: only the server knows. Only the
  // bar holds the buttons that have tips: off it, the window under the
  // pointer needs no asking.
  const QPoint pointer = AskedPointerPosition();
  lastAsked_.start();
  if (!bar_->geometry().contains(pointer)) return nullptr;
  QWidget* under = QApplication::widgetAt(pointer);
  if (eventsTell && under && under->window() == bar_) pointerWatch_.Seed(pointer);
  return under;
}

void TipController::tmrToolTips_Timer() {
  TipsTimerTicked = 1;
  try {
    QWidget* under = WidgetUnderPointer();
    if (under == LastTipWindow) return;
    LastTipWindow = under;
    const TipChoice tip = ChooseTip(under ? buttonOf_(under) : PointedButton{}, settings_.record(),
                                    entries_.table(), currentPage_());
    tmrToolTips.start(tip.interval);
    if (tip.onTipButton) {
      ShowToolTip(QString::fromStdString(tip.text), controls::ColorFromBgr(tip.color));
    } else {
      HideToolTip();
    }
    tipFailureShown_ = false;
  } catch (const std::exception& failure) {
    // No tip can come up over a modal window: that is no failure to report.
    // Any other is said once, not again at every 5 ms tick.
    if (QApplication::activeModalWidget() || tipFailureShown_) return;
    tipFailureShown_ = true;
    system::ShowMessage(bar_, QString::fromLocal8Bit(failure.what()), "Vesk", system::MessageIcon::None);
  }
}

}  // namespace vesk
