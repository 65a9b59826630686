// A 3D panel: a bevelled face with a centred caption, optionally a picture
// drawn unscaled from the top-left corner beneath the caption. Used for the
// status panels and as the bar's background. Screen readers read the caption
// (role StaticText).
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "platform/controls/paint.h"

namespace vesk::controls {

class Panel3D : public QWidget {
  Q_OBJECT

 public:
  explicit Panel3D(QWidget* parent = nullptr);

  QString caption() const { return caption_; }
  void setCaption(const QString& caption);

  QColor foreColor() const { return foreColor_; }
  void setForeColor(const QColor& color);

  QColor backColor() const { return backColor_; }
  void setBackColor(const QColor& color);

  // kFont3DPlain or kFont3DRaised; any other value leaves the style as it is.
  int font3D() const { return font3D_; }
  void setFont3D(int style);

  // A null pixmap removes the picture.
  QPixmap picture() const { return picture_; }
  void setPicture(const QPixmap& picture);

  // Outer bevel, then `borderWidth` of face, then the inner bevel; both
  // bevels are `bevelWidth` rings. Default: a 1-px raised outer bevel.
  Bevel bevelOuter() const { return bevelOuter_; }
  void setBevelOuter(Bevel bevel);
  Bevel bevelInner() const { return bevelInner_; }
  void setBevelInner(Bevel bevel);
  int bevelWidth() const { return bevelWidth_; }
  void setBevelWidth(int width);
  int borderWidth() const { return borderWidth_; }
  void setBorderWidth(int width);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  QColor foreColor_{Qt::black};
  QColor backColor_{kFaceColor};
  int font3D_ = kFont3DPlain;
  QPixmap picture_;
  Bevel bevelOuter_ = Bevel::Raised;
  Bevel bevelInner_ = Bevel::None;
  int bevelWidth_ = 1;
  int borderWidth_ = 1;
};

}  // namespace vesk::controls
