/*
 * Paints a push button by itself, in layers: face colour, frame, centred picture, caption, then
 * the focus rectangle on top. QPushButton still supplies the clicks, the mnemonic and the down,
 * checked and enabled states that paintEvent reads. The colour, style and picture setters store
 * their value and schedule a repaint.
 */
#include "platform/controls/command3d.h"

#include <QPainter>

namespace vesk::controls {

Command3D::Command3D(QWidget* parent) : QPushButton(parent) {
  // paintEvent fills the whole rectangle first, so Qt need not erase the background before it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A button inside a QDialog is otherwise auto-default, and Enter would click it while it has the
  // focus.
  setAutoDefault(false);
}

Command3D::Command3D(const QString& caption, QWidget* parent) : Command3D(parent) {
  setText(caption);
}

void Command3D::setForeColor(const QColor& color) {
  foreColor_ = color;
  update();
}

void Command3D::setBackColor(const QColor& color) {
  backColor_ = color;
  update();
}

void Command3D::setFont3D(int style) {
  if (style != kFont3DPlain && style != kFont3DRaised) return;
  font3D_ = style;
  update();
}

void Command3D::setPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

QSize Command3D::sizeHint() const {
  const QFontMetrics metrics(font());
  // 2 * 2 + 8 = 12 is added both ways: a 50 by 15 caption asks for 62 by 27. Picture and caption
  // overlap, so the larger of the two counts, not their sum.
  const int frame = 2 * kButtonFrameWidth + 8;
  QSize size(metrics.horizontalAdvance(text()) + frame, metrics.height() + frame);
  if (!picture_.isNull())
    size = size.expandedTo(picture_.deviceIndependentSize().toSize() + QSize(frame, frame));
  return size;
}

void Command3D::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = rect();
  painter.fillRect(area, backColor_);
  const bool sunken = isDown() || isChecked();
  DrawButtonFrame(painter, area, sunken);

  const QPoint shift = sunken ? QPoint(1, 1) : QPoint(0, 0);
  const QRect inside = area.adjusted(kButtonFrameWidth, kButtonFrameWidth, -kButtonFrameWidth,
                                     -kButtonFrameWidth).translated(shift);
  if (!picture_.isNull()) {
    const QSize size = picture_.deviceIndependentSize().toSize();
    const QPoint corner((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
    painter.drawPixmap(corner + shift, picture_);
  }

  painter.setFont(font());
  const int flags = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
  if (isEnabled()) {
    DrawCaption(painter, inside, text(), flags, foreColor_, font3D_);
  } else {
    // The classic disabled look: grey text over its white etching.
    DrawCaption(painter, inside, text(), flags, kShadowColor, kFont3DRaised);
  }

  if (hasFocus()) {
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // drawRect with a 1-px pen reaches one pixel past the rectangle's right and bottom, so 2 there
    // matches 1 at the left and top.
    painter.drawRect(inside.adjusted(1, 1, -2, -2));
  }
}

}  // namespace vesk::controls
