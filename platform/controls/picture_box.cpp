/*
 * Holds two images: a background that drawing leaves untouched, and a working copy that callers
 * draw into and paintEvent shows. setBackground also fixes the widget's size and, through Clear,
 * discards whatever was drawn.
 */
#include "platform/controls/picture_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/system/twips.h"

namespace vesk::controls {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void PictureBox::setBackground(const QImage& picture) {
  background_ = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  setFixedSize(background_.size());
  Clear();
}

void PictureBox::Clear() {
  image_ = background_.copy();
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(rect(), image_);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  emit MouseDown(event->button(), event->modifiers(), system::PixelsToTwips(event->position().toPoint()));
  // Accepted, so the press does not go on to the parent.
  event->accept();
}

}  // namespace vesk::controls
