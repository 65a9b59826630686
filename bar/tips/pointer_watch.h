// Where the pointer is while it is over one window, as that window's own
// crossing and motion events say: nothing is asked of the display server.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <optional>

class QWidget;
class QWindow;

namespace vesk {

class PointerWatch : public QObject {
 public:
  // Watches the native window of `window`, whenever it has one.
  explicit PointerWatch(QWidget* window);

  // The pointer's place on the screen while it is over the window, as its
  // last event gave it (off the window while a press on it is held);
  // nullopt when it is not, or no event said so yet.
  std::optional<QPoint> PointerOver();

  // Takes the display server's word that the pointer is at `where`, over the
  // window: the window's events then keep it, as after an enter (which Qt
  // was seen to drop when the pointer jumps onto the window).
  void Seed(QPoint where);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Follows a native window made anew.
  void Attach();

  QWidget* window_;
  QPointer<QWindow> watched_;
  std::optional<QPoint> over_;
};

}  // namespace vesk
