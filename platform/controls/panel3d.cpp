/*
 * Stores the panel's look and paints it from the outside in: face, picture, outer bevel, inner
 * bevel, caption. paintEvent narrows one rectangle as it goes, so the caption is centred in what
 * the bevels leave. Setters request a repaint, and a new caption is also announced to screen
 * readers.
 */
#include "platform/controls/panel3d.h"

#include <QAccessible>
#include <QPainter>
#include <algorithm>

#include "platform/controls/accessible.h"

namespace vesk::controls {

Panel3D::Panel3D(QWidget* parent) : QWidget(parent) {
  InstallAccessibleFactory();
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Panel3D::setCaption(const QString& caption) {
  // The bar writes its captions every second; unchanged text costs nothing.
  if (caption == caption_) return;
  caption_ = caption;
  update();
  // Sent after caption_ is stored, so a screen reader that asks for the name at once gets the new
  // text.
  if (QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }
}

void Panel3D::setForeColor(const QColor& color) {
  if (color == foreColor_) return;
  foreColor_ = color;
  update();
}

void Panel3D::setBackColor(const QColor& color) {
  if (color == backColor_) return;
  backColor_ = color;
  update();
}

void Panel3D::setFont3D(int style) {
  if (style != kFont3DPlain && style != kFont3DRaised) return;
  font3D_ = style;
  update();
}

void Panel3D::setPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void Panel3D::setBevelOuter(Bevel bevel) {
  bevelOuter_ = bevel;
  update();
}

void Panel3D::setBevelInner(Bevel bevel) {
  bevelInner_ = bevel;
  update();
}

void Panel3D::setBevelWidth(int width) {
  // A negative width would make the painted area grow instead of shrink.
  bevelWidth_ = std::max(0, width);
  update();
}

void Panel3D::setBorderWidth(int width) {
  borderWidth_ = std::max(0, width);
  update();
}

QSize Panel3D::sizeHint() const {
  const QFontMetrics metrics(font());
  // Both bevels and the border count even when a bevel is None, so switching bevels leaves the
  // hint unchanged. The defaults add 2 * (2 * 1 + 1) + 4 = 10.
  const int frame = 2 * (2 * bevelWidth_ + borderWidth_) + 4;
  return {metrics.horizontalAdvance(caption_) + frame, metrics.height() + frame};
}

void Panel3D::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect area = rect();
  painter.fillRect(area, backColor_);
  // Drawn before the bevels, so they stay visible over the picture's edges.
  if (!picture_.isNull()) painter.drawPixmap(0, 0, picture_);

  if (bevelOuter_ != Bevel::None) {
    DrawPanelBevel(painter, area, bevelWidth_, bevelOuter_);
    area.adjust(bevelWidth_, bevelWidth_, -bevelWidth_, -bevelWidth_);
  }
  // The border takes up room only with an inner bevel. With both bevels, bevel width 2 and border
  // 3, each side loses 2 + 3 + 2 = 7 pixels, leaving the caption 86 of 100.
  if (bevelInner_ != Bevel::None) {
    area.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    DrawPanelBevel(painter, area, bevelWidth_, bevelInner_);
    area.adjust(bevelWidth_, bevelWidth_, -bevelWidth_, -bevelWidth_);
  }
  painter.setFont(font());
  DrawCaption(painter, area, caption_, Qt::AlignCenter | Qt::TextSingleLine, foreColor_, font3D_);
}

}  // namespace vesk::controls
