// A picture box that keeps what is drawn into it: a persistent image over a
// background picture, which clearing restores. It takes the size of its
// background. MouseDown(button, modifiers, at) reports any mouse
// button pressed over it, `at` in twips from its corner; a box that ignores the
// mouse (setAttribute(Qt::WA_TransparentForMouseEvents)) lets the press
// through to its parent.
#pragma once

#include <QImage>
#include <QWidget>

namespace vesk::controls {

class PictureBox : public QWidget {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent = nullptr);

  void setBackground(const QImage& picture);
  // Back to the background picture alone.
  void Clear();
  // The persistent image to draw into; update() shows what was drawn.
  QImage& image() { return image_; }

 signals:
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage background_;
  QImage image_;
};

}  // namespace vesk::controls
