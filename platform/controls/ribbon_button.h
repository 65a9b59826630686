// A ribbon button: a two-state picture button without text.
//
// Signals carry the button's `index` first, so a form connects a whole
// control array to one handler (rbnPage_Click(int index, bool value)):
//   Click(index, value)      the value changed: true after a left click by
//                            the user, false after setValue(false); nothing
//                            when the value is set to what it already is (a
//                            click on a button that is down changes nothing)
//   MouseDown(index, button, modifiers, at)   any mouse button pressed;
//                            only the left button goes on to a click
//   MouseMove(index, buttons, modifiers, at)  every movement over the
//                            button, with or without a button held
// `at` is in twips from the button's corner.
//
// The picture is drawn centred. With a transparent colour, its pixels of
// exactly that colour show the button face. Screen readers see a Button with
// a checkable, pressed state and the name the form sets (setAccessibleName).
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <optional>

namespace vesk::controls {

// The style codes the bar passes to setBevelStyle (code 0 is flat as well).
inline constexpr int kRibbonFlat = 4;
inline constexpr int kRibbon3D = 1;
inline constexpr int kRibbonActive = 3;

class RibbonButton : public QAbstractButton {
  Q_OBJECT
  Q_PROPERTY(int index READ index WRITE setIndex)
  Q_PROPERTY(bool value READ value WRITE setValue)

 public:
  explicit RibbonButton(QWidget* parent = nullptr);

  int index() const { return index_; }
  void setIndex(int index) { index_ = index; }

  bool value() const { return isChecked(); }
  void setValue(bool value) { setChecked(value); }

  QPixmap picture() const { return picture_; }
  void setPicture(const QPixmap& picture);

  std::optional<QColor> transparentColor() const { return transparentColor_; }
  void setTransparentColor(std::optional<QColor> color);

  QColor backColor() const { return backColor_; }
  void setBackColor(const QColor& color);

  // 0 and 4 flat, 1 3D, 3 active (raised only while the pointer is over
  // it); any other code is ignored. Every style looks sunken while pressed.
  int bevelStyle() const { return bevelStyle_; }
  void setBevelStyle(int code);

  QSize sizeHint() const override;

 signals:
  void Click(int index, bool value);
  void MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
  void MouseMove(int index, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint at);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // A click only ever presses the button; releasing is the form's business.
  void nextCheckState() override;

 private:
  void UpdateShownPicture();
  bool IsSunken() const { return isDown() || value(); }

  int index_ = 0;
  QPixmap picture_;
  QPixmap shownPicture_;
  std::optional<QColor> transparentColor_;
  QColor backColor_;
  int bevelStyle_ = kRibbon3D;
  bool hovered_ = false;
};

}  // namespace vesk::controls
