/*
 * Lays out two arrow buttons in one widget and turns both mouse presses and the arrow keys into
 * the same two signals. The buttons' clicks are wired straight to the signals, while keys emit
 * them without going through a button.
 */
#include "platform/controls/up_down.h"

#include <QKeyEvent>
#include <QToolButton>
#include <tuple>

namespace vesk::controls {

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  for (auto [button, arrow, name] : {std::tuple{up_, Qt::UpArrow, "Up"}, std::tuple{down_, Qt::DownArrow, "Down"}}) {
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // Without focus of their own, the buttons leave the keys to the widget's keyPressEvent.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(name);
  }
  connect(up_, &QToolButton::clicked, this, &UpDown::UpClick);
  connect(down_, &QToolButton::clicked, this, &UpDown::DownClick);
  setFocusPolicy(Qt::TabFocus);
}

void UpDown::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up) {
    emit UpClick();
  } else if (event->key() == Qt::Key_Down) {
    emit DownClick();
  } else {
    QWidget::keyPressEvent(event);
  }
}

void UpDown::resizeEvent(QResizeEvent*) {
  // The upper half is the up arrow; an odd pixel goes to the lower one.
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace vesk::controls
