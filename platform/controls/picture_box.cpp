#include "platform/controls/picture_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/controls/mouse.h"
#include "platform/system/twips.h"

namespace controls {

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
  const QPointF at = event->position();
  emit MouseDown(MouseButtonCode(event->button()), ShiftCode(event->modifiers()),
                 static_cast<int>(platform::PixelsToTwips(static_cast<int>(at.x()))),
                 static_cast<int>(platform::PixelsToTwips(static_cast<int>(at.y()))));
  event->accept();
}

}  // namespace controls
