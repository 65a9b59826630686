// An up-down control used as a pair of arrow buttons: it holds no value of
// its own and only says which arrow was clicked. Held down, an arrow repeats.
#pragma once

#include <QWidget>

class QToolButton;

namespace controls {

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
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace controls
