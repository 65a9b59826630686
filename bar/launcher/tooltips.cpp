// The tooltips: the tip window and the timer that polls the pointer, so that
// tips work whether or not the bar has the focus.
#include "bar/launcher/tooltips.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <exception>

#include "bar/launcher/tip_choice.h"
#include "bar/main/frm_vesk.h"
#include "platform/controls/color.h"
#include "platform/controls/ribbon_button.h"
#include "platform/system/message_box.h"
#include "platform/system/twips.h"
#include "settings/settings.h"

namespace vesk {
namespace {

QPointer<frmTips> tipWindow;

std::function<QPoint()>& PointerProbe() {
  static std::function<QPoint()> probe;
  return probe;
}

PointedButton ButtonOf(const frmVesk& bar, const QWidget* widget) {
  if (!widget) return {};
  for (int i = 0; i < 10; ++i)
    if (widget == bar.rbnIcon[i]) return {TipButton::Launcher, i};
  for (int n = 1; n <= kPageCount; ++n)
    if (widget == bar.rbnPage[n]) return {TipButton::Page, n};
  return {};
}

}  // namespace

frmTips::frmTips() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), lblToolTip(new QLabel(this)) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_X11DoNotAcceptFocus);
  setAutoFillBackground(true);
  resize(platform::TwipsToPixelRect(0, 0, 1560, 420).size());
  lblToolTip->setObjectName("lblToolTip");
  lblToolTip->move(0, 0);
  lblToolTip->setTextFormat(Qt::PlainText);  // titles are the user's text, not markup
  QPalette text = lblToolTip->palette();
  text.setColor(QPalette::WindowText, Qt::black);
  lblToolTip->setPalette(text);
}

frmTips::~frmTips() = default;

frmTips* TipWindow() { return tipWindow; }

bool TipWindowShown() { return tipWindow && tipWindow->isVisible(); }

void HideToolTip() {
  if (tipWindow) tipWindow->hide();
}

void ShowToolTip(const QString& text, const QColor& color) {
  if (text.isEmpty()) {
    HideToolTip();
    return;
  }
  // No tip over a modal window, and none left standing from before it.
  if (QApplication::activeModalWidget()) {
    HideToolTip();
    return;
  }
  if (!tipWindow) tipWindow = new frmTips;
  frmTips& tips = *tipWindow;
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

QPoint PointerPosition() {
  const auto& probe = PointerProbe();
  return probe ? probe() : QCursor::pos();
}

void SetPointerProbe(std::function<QPoint()> probe) { PointerProbe() = std::move(probe); }

void frmVesk::tmrToolTips_Timer() {
  TipsTimerTicked = 1;
  try {
    const QPoint pointer = PointerPosition();
    // Only the bar holds the buttons that have tips: off it, the window under
    // the pointer needs no asking of the display server (which costs it a
    // few round trips a second, all day).
    QWidget* under = geometry().contains(pointer) ? QApplication::widgetAt(pointer) : nullptr;
    if (under == LastTipWindow) return;
    LastTipWindow = under;
    const TipChoice tip = ChooseTip(ButtonOf(*this, under), settings_.record(), entries_.table(), CurrentPage);
    SetTimerInterval(tmrToolTips, tip.interval);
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
    platform::ShowMessage(this, QString::fromLocal8Bit(failure.what()), "Vesk", platform::MessageIcon::None);
  }
}

}  // namespace vesk
