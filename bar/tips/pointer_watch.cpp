#include "bar/tips/pointer_watch.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace vesk {

PointerWatch::PointerWatch(QWidget* window) : window_(window) {}

void PointerWatch::Attach() {
  QWindow* native = window_->windowHandle();
  if (native == watched_) return;
  if (watched_) watched_->removeEventFilter(this);
  watched_ = native;
  over_.reset();
  if (native) native->installEventFilter(this);
}

std::optional<QPoint> PointerWatch::PointerOver() {
  Attach();
  return over_;
}

void PointerWatch::Seed(QPoint where) {
  Attach();
  if (watched_) over_ = where;
}

bool PointerWatch::eventFilter(QObject* watched, QEvent* event) {
  if (watched != watched_) return false;
  switch (event->type()) {
    case QEvent::Enter:
      over_ = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
      break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
      // The server sends the window the pointer's moves while it is over it
      // (Qt was seen to pass on no enter when the pointer first came), and
      // while a press held on it lasts, then also from off it.
      over_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
      break;
    case QEvent::Leave:
    case QEvent::Hide:
      over_.reset();
      break;
    default:
      break;
  }
  return false;
}

}  // namespace vesk
