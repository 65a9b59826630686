#include "platform/system/window_utils.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "platform/system/message_box.h"
#include "platform/system/twips.h"

namespace platform {
namespace {

bool IsExposed(const QWidget* window) { return window->windowHandle() && window->windowHandle()->isExposed(); }

// Follows a top-level widget's native window from its show until it is
// framed or first exposed, then runs the placement and goes away.
class FrameWatch : public QObject {
 public:
  FrameWatch(QWidget* window, std::function<void()> place)
      : QObject(window), window_(window), place_(std::move(place)) {
    if (QWindow* handle = window->windowHandle()) {
      handle->installEventFilter(this);
    } else {
      window->installEventFilter(this);  // the native window comes with the show
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_) {
      if (event->type() == QEvent::Show && window_->windowHandle()) {
        window_->removeEventFilter(this);
        window_->windowHandle()->installEventFilter(this);
      }
      return false;
    }
    const bool framed = window_->frameGeometry().size() != window_->size();
    if ((event->type() == QEvent::Move && framed) || event->type() == QEvent::Expose) {
      watched->removeEventFilter(this);
      deleteLater();
      place_();
    }
    return false;
  }

 private:
  QWidget* window_;
  std::function<void()> place_;
};

void CentreNow(QWidget* window) {
  QScreen* screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // A form not yet shown gets its size from show(); take that size now.
  if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized)) window->adjustSize();
  // move() places the frame of a top-level window.
  window->move(CenteredFramePosition(screen->geometry(), window->frameGeometry().size()));
}

}  // namespace

void CenterForm(QWidget* window) {
  if (!window) return;
  CentreNow(window);
  if (!IsExposed(window)) WhenFramed(window, [window] { CentreNow(window); });
}

QPoint CenteredFramePosition(const QRect& screen, const QSize& outer) {
  // The half twip of an odd difference is kept until the pixel conversion.
  const double left = (PixelsToTwips(screen.width()) - PixelsToTwips(outer.width())) / 2;
  const double top = (PixelsToTwips(screen.height()) - PixelsToTwips(outer.height())) / 2;
  return screen.topLeft() + QPoint(TwipsToPixels(left), TwipsToPixels(top));
}

QPoint FramePositionOnScreen(const QPoint& wanted, const QSize& outer, const QList<QRect>& screens,
                             const QRect& area) {
  const QRect frame(wanted, outer);
  for (const QRect& screen : screens)
    if (screen.intersects(frame)) return wanted;
  return {std::clamp(wanted.x(), area.left(), std::max(area.left(), area.right() - outer.width() + 1)),
          std::clamp(wanted.y(), area.top(), std::max(area.top(), area.bottom() - outer.height() + 1))};
}

void WhenFramed(QWidget* window, std::function<void()> place) {
  if (IsExposed(window)) {
    place();
    return;
  }
  new FrameWatch(window, std::move(place));  // owned by the window; deletes itself when done
}

void ShowErrorMessage(const QString& text) {
  ShowMessage(nullptr, text, QCoreApplication::applicationName(), MessageIcon::Error);
}

}  // namespace platform
