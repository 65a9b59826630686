// A 3D command button: a caption with a mnemonic ("&Exit": E underlined,
// Alt+E clicks it) and an optional picture, both centred; emits clicked().
// Screen readers see a Button named by the caption without "&".
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPushButton>

#include "platform/controls/paint.h"

namespace vesk::controls {

class Command3D : public QPushButton {
  Q_OBJECT

 public:
  explicit Command3D(QWidget* parent = nullptr);
  explicit Command3D(const QString& caption, QWidget* parent = nullptr);

  // The caption is the button's text(); these name it as the form does.
  QString caption() const { return text(); }
  void setCaption(const QString& caption) { setText(caption); }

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

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor foreColor_{Qt::black};
  QColor backColor_{kFaceColor};
  int font3D_ = kFont3DPlain;
  QPixmap picture_;
};

}  // namespace vesk::controls
