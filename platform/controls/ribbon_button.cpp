/*
 * Turns QAbstractButton into a picture button that a click can press but not release. Mouse
 * handlers first report the event in twips, then let the base class work out clicks, and a changed
 * check state comes back through toggled as Click. Painting depends on the down, checked and
 * hovered states and on a picture masked beforehand, so whatever changes the picture or its
 * transparent colour must call UpdateShownPicture.
 */
#include "platform/controls/ribbon_button.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "platform/controls/accessible.h"
#include "platform/controls/paint.h"
#include "platform/system/twips.h"

namespace vesk::controls {

RibbonButton::RibbonButton(QWidget* parent) : QAbstractButton(parent), backColor_(kFaceColor) {
  InstallAccessibleFactory();
  setCheckable(true);
  setFocusPolicy(Qt::NoFocus);
  // Without tracking, Qt sends moves only while a button is held, and MouseMove would miss the
  // rest.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // toggled, unlike clicked, also fires when the program changes the value, and stays silent when
  // the value is unchanged.
  connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
    if (QAccessible::isActive()) {
      // These flags tell which states changed, not their new values; checked and pressed change
      // together here.
      QAccessible::State changed;
      changed.checked = true;
      changed.pressed = true;
      QAccessibleStateChangeEvent event(this, changed);
      QAccessible::updateAccessibility(&event);
    }
    emit Click(index_, checked);
  });
}

void RibbonButton::setPicture(const QPixmap& picture) {
  picture_ = picture;
  UpdateShownPicture();
}

void RibbonButton::setTransparentColor(std::optional<QColor> color) {
  transparentColor_ = color;
  UpdateShownPicture();
}

void RibbonButton::setBackColor(const QColor& color) {
  backColor_ = color;
  update();
}

void RibbonButton::setBevelStyle(int code) {
  if (code != 0 && code != kRibbonFlat && code != kRibbon3D && code != kRibbonActive) return;
  bevelStyle_ = code;
  update();
}

QSize RibbonButton::sizeHint() const {
  const int frame = 2 * kButtonFrameWidth + 4;
  return picture_.isNull() ? QSize(frame + 16, frame + 16)
                           : picture_.deviceIndependentSize().toSize() + QSize(frame, frame);
}

// Masked once here, so painting is a plain copy.
void RibbonButton::UpdateShownPicture() {
  if (picture_.isNull() || !transparentColor_) {
    shownPicture_ = picture_;
  } else {
    shownPicture_ = QPixmap::fromImage(MaskColor(picture_.toImage(), *transparentColor_));
    // The logical size used for centring depends on this ratio: 64 pixels at ratio 2 are drawn as
    // 32.
    shownPicture_.setDevicePixelRatio(picture_.devicePixelRatio());
  }
  update();
}

void RibbonButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = rect();
  painter.fillRect(area, backColor_);

  const bool sunken = IsSunken();
  if (!shownPicture_.isNull()) {
    const QSize size = shownPicture_.deviceIndependentSize().toSize();
    QPoint corner((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
    // Moves with the press, as the face of a pushed button does.
    if (sunken) corner += QPoint(1, 1);
    painter.drawPixmap(corner, shownPicture_);
  }

  // Flat styles have no frame at rest and a single inset ring when sunken; the others get the
  // two-ring button frame.
  const bool flat = bevelStyle_ == 0 || bevelStyle_ == kRibbonFlat;
  if (sunken) {
    if (flat)
      DrawPanelBevel(painter, area, 1, Bevel::Inset);
    else
      DrawButtonFrame(painter, area, true);
  } else if (bevelStyle_ == kRibbon3D || (bevelStyle_ == kRibbonActive && hovered_)) {
    DrawButtonFrame(painter, area, false);
  }
}

void RibbonButton::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  QPointer<RibbonButton> guard(this);
  // The handler may open a modal dialog (right button) or delete us.
  emit MouseDown(index_, event->button(), event->modifiers(), system::PixelsToTwips(at));
  // The base class must not run on a deleted button, nor may any member be touched.
  if (!guard) return;
  // Other buttons stop here, so they never set the down state or lead to a click.
  if (event->button() == Qt::LeftButton)
    QAbstractButton::mousePressEvent(event);
  else
    event->accept();
}

void RibbonButton::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  QPointer<RibbonButton> guard(this);
  emit MouseMove(index_, event->buttons(), event->modifiers(), system::PixelsToTwips(at));
  if (!guard) return;
  // With a button held, moves keep arriving from outside the widget, so the position is checked
  // before hovering is set.
  if (!hovered_ && rect().contains(at)) {
    hovered_ = true;
    update();
  }
  QAbstractButton::mouseMoveEvent(event);
  event->accept();
}

void RibbonButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    QAbstractButton::mouseReleaseEvent(event);
  else
    event->accept();
}

void RibbonButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void RibbonButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

// The base class calls this on a click and would toggle. Setting true on a button already checked
// changes nothing, so no Click follows.
void RibbonButton::nextCheckState() { setChecked(true); }

}  // namespace vesk::controls
