// An up-down control without a buddy box: two arrow buttons, one above the
// other, that report each press (held, they repeat). The form decides what
// a press changes, so the box beside it can keep rules of its own.
// With the keyboard focus, the Up and Down keys press the arrows too.
#pragma once

#include <QWidget>

class QToolButton;

namespace vesk::controls {

class UpDown : public QWidget {
  Q_OBJECT

 public:
  explicit UpDown(QWidget* parent = nullptr);

  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }

 signals:
  void UpClick();
  void DownClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace vesk::controls
