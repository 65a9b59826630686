/*
 * Makes the controls of the settings pages, each at a given pixel rectangle, and converts between
 * check boxes or option groups and the small integers the settings hold. The parent passed in owns
 * the new control, so callers keep plain pointers. Frames and options get the shared FormStyle,
 * which changes a few drawing details and leaves the rest to the platform's style.
 */
#include "bar/setup/tab_controls.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>
#include <qdrawutil.h>

#include <algorithm>

namespace vesk {
namespace {

// Returns the control under its own type, so a maker can create, place and return it in one
// expression.
template <typename Control>
Control* Placed(Control* control, const QRect& place) {
  control->setGeometry(place);
  return control;
}

// Each override handles one case and passes anything else to QProxyStyle; without that the other
// parts of the widget would not be drawn.
class FormStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_TabBarTabHSpace) return 4;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
  // An etched frame whose top line runs through the middle of the caption,
  // which stands a little in from the left edge.
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box) return QProxyStyle::drawComplexControl(control, option, painter, widget);
    const QFontMetrics& metrics = box->fontMetrics;
    // The caption starts 8 pixels in and is 4 pixels wider than its text: a text of 40 pixels gets
    // a gap of 44.
    const QRect caption(box->rect.left() + 8, box->rect.top(), metrics.horizontalAdvance(box->text) + 4,
                        metrics.height());
    painter->save();
    QRegion outside(box->rect);
    // Cuts the caption's place out of the clip region, so the frame line stops on both sides of
    // the text. An empty caption leaves the line unbroken.
    if (!box->text.isEmpty()) outside -= caption;
    painter->setClipRegion(outside);
    // Lowers the top edge by half the text height: with a height of 12 the line runs 6 pixels
    // down, through the caption's middle.
    qDrawShadeRect(painter, box->rect.adjusted(0, metrics.height() / 2, 0, 0), box->palette, true, 1, 0);
    painter->restore();
    // Drawn after restore, because the clip region above excludes exactly this rectangle.
    drawItemText(painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, box->palette,
                 box->state & State_Enabled, box->text, QPalette::WindowText);
  }
  // An option's caption wraps where its place has room for a second line.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    // With a font height of 12, a label 24 pixels high or more wraps, and one of 23 is drawn by
    // the base style.
    if (element != CE_RadioButtonLabel || !button || button->rect.height() < 2 * button->fontMetrics.height())
      return QProxyStyle::drawControl(element, option, painter, widget);
    drawItemText(painter, button->rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                 button->palette, button->state & State_Enabled, button->text, QPalette::WindowText);
  }
};

}  // namespace

QStyle* SetupDialogStyle() {
  // One for the process, gone with the application.
  static QPointer<FormStyle> style;
  // The QPointer turns null when the application deletes the style, so a later call makes a new
  // one instead of returning a dead pointer.
  if (!style) {
    style = new FormStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

QGroupBox* MakeFrame(QWidget* parent, const QString& caption, const QRect& place) {
  auto* frame = Placed(new QGroupBox(caption, parent), place);
  // QWidget::setStyle does not take ownership, so many controls can share the one style.
  frame->setStyle(SetupDialogStyle());
  return frame;
}

QCheckBox* MakeCheckBox(QWidget* parent, const QString& caption, const QRect& place) {
  return Placed(new QCheckBox(caption, parent), place);
}

QRadioButton* MakeOption(QWidget* parent, const QString& caption, const QRect& place) {
  // Grouped by MakeOptionGroup.
  auto* option = Placed(new QRadioButton(caption, parent), place);
  option->setStyle(SetupDialogStyle());
  return option;
}

QLabel* MakeLabel(QWidget* parent, const QString& caption, const QRect& place, bool rightAligned) {
  auto* label = Placed(new QLabel(caption, parent), place);
  label->setAlignment((rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
  return label;
}

QLabel* MakeValueLabel(QWidget* parent, const QRect& place) {
  auto* label = Placed(new QLabel(parent), place);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Without this the label would not paint its Window colour, and neither the white nor a colour
  // set later would show.
  label->setAutoFillBackground(true);
  QPalette white = label->palette();
  white.setColor(QPalette::Window, Qt::white);
  label->setPalette(white);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

QLineEdit* MakeTextBox(QWidget* parent, const QRect& place) { return Placed(new QLineEdit(parent), place); }

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QRect& place) {
  auto* button = Placed(new QPushButton(caption, parent), place);
  button->setAutoDefault(false);
  return button;
}

void SetCheckValue(QCheckBox* box, std::int16_t value) {
  // setChecked emits toggled but not clicked, so a page that acts on clicks must call its handler
  // itself.
  if (value == 0 || value == 1) box->setChecked(value == 1);
}

std::int16_t CheckValue(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

void SelectOption(QButtonGroup* group, int index) {
  // Ids start at 0 here; -1 is QButtonGroup's own mark for no button.
  if (index < 0) return;
  // button() returns null for an id that is not in the group.
  if (QAbstractButton* option = group->button(index)) option->setChecked(true);
}

std::int16_t SelectedOption(const QButtonGroup* group) {
  // checkedId is -1 when nothing is selected, which max turns into 0.
  return static_cast<std::int16_t>(std::max(0, group->checkedId()));
}

}  // namespace vesk
