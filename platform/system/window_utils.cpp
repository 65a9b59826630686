#include "platform/system/window_utils.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "platform/system/message_box.h"
#include "platform/system/twips.h"

namespace vesk::system {
namespace {

bool IsExposed(const QWidget* window) { return window->windowHandle() && window->windowHandle()->isExposed(); }

// The frame as the native window knows it. Qt reads it from the window
// manager, which has framed the window by its first expose; the widget's own
// copy waits for a move event that may come later.
QMargins FrameMargins(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  return handle ? handle->frameMargins() : QMargins();
}

// Follows a top-level widget's native window from its show to its first
// expose, then runs the action and goes away. Earlier events are no use:
// while the window manager is still putting its frame around the window, Qt
// can read the frame as negative or with the window in its corner.
class ExposeWatch : public QObject {
 public:
  ExposeWatch(QWidget* window, std::function<void()> action)
      : QObject(window), window_(window), action_(std::move(action)) {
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
    } else if (event->type() == QEvent::Expose && window_->windowHandle()->isExposed()) {
      watched->removeEventFilter(this);
      deleteLater();
      action_();
    }
    return false;
  }

 private:
  QWidget* window_;
  std::function<void()> action_;
};

void CentreNow(QWidget* window) {
  QScreen* screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // A form not yet shown gets its size from show(); take that size now.
  if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized)) window->adjustSize();
  MoveFrameTo(window, CenteredFramePosition(screen->geometry(), OuterSize(window)));
}

}  // namespace

void CenterForm(QWidget* window) {
  if (!window) return;
  CentreNow(window);
  if (!IsExposed(window)) WhenExposed(window, [window] { CentreNow(window); });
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

QPoint FramePositionBeside(const QRect& beside, const QSize& outer, const QRect& area) {
  int left = beside.right() + 1;
  if (left + outer.width() - 1 > area.right()) left = beside.left() - outer.width();
  left = std::clamp(left, area.left(), std::max(area.left(), area.right() - outer.width() + 1));
  const int top = std::clamp(beside.top(), area.top(), std::max(area.top(), area.bottom() - outer.height() + 1));
  return {left, top};
}

QSize OuterSize(const QWidget* window) {
  const QMargins frame = FrameMargins(window);
  return window->size().grownBy(frame);
}

void MoveFrameTo(QWidget* window, const QPoint& topLeft) {
  if (!window->windowHandle()) {
    window->move(topLeft);  // before the native window exists, move() places the frame
    return;
  }
  const QMargins frame = FrameMargins(window);
  window->setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), window->size()));
}

void WhenExposed(QWidget* window, std::function<void()> action) {
  if (IsExposed(window)) {
    action();
    return;
  }
  new ExposeWatch(window, std::move(action));  // owned by the window; deletes itself when done
}

void ShowErrorMessage(const QString& text) {
  ShowMessage(nullptr, text, QCoreApplication::applicationName(), MessageIcon::Error);
}

}  // namespace vesk::system
