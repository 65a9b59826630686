#include "platform/system/window_utils.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/system/message_box.h"
#include "platform/system/twips.h"

namespace platform {

void CenterForm(QWidget* window) {
  if (!window) return;
  QScreen* screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // A form not yet shown gets its size from show(); take that size now.
  if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized)) window->adjustSize();

  // move() places the frame of a top-level window.
  window->move(CenteredFramePosition(screen->geometry(), window->frameGeometry().size()));
}

QPoint CenteredFramePosition(const QRect& screen, const QSize& outer) {
  // The half twip of an odd difference is kept until the pixel conversion.
  const double left = (PixelsToTwips(screen.width()) - PixelsToTwips(outer.width())) / 2;
  const double top = (PixelsToTwips(screen.height()) - PixelsToTwips(outer.height())) / 2;
  return screen.topLeft() + QPoint(TwipsToPixels(left), TwipsToPixels(top));
}

void ShowErrorMessage(const QString& text) {
  ShowMessage(nullptr, text, QCoreApplication::applicationName(), MessageIcon::Error);
}

}  // namespace platform
