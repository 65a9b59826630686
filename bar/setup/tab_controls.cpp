#include "bar/setup/tab_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vesk {
namespace {

template <typename Control>
Control* Placed(Control* control, const QRect& place) {
  control->setGeometry(place);
  return control;
}

}  // namespace

QGroupBox* MakeFrame(QWidget* parent, const char* caption, const QRect& place) {
  return Placed(new QGroupBox(QString::fromUtf8(caption), parent), place);
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* caption, const QRect& place) {
  return Placed(new QCheckBox(QString::fromUtf8(caption), parent), place);
}

QRadioButton* MakeOption(QWidget* parent, const char* caption, const QRect& place) {
  // Options are grouped by their parent, as in a frame.
  return Placed(new QRadioButton(QString::fromUtf8(caption), parent), place);
}

QLabel* MakeLabel(QWidget* parent, const char* caption, const QRect& place, bool rightAligned) {
  auto* label = Placed(new QLabel(QString::fromUtf8(caption), parent), place);
  label->setAlignment((rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
  return label;
}

QLabel* MakeValueLabel(QWidget* parent, const QRect& place) {
  auto* label = Placed(new QLabel(parent), place);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setAutoFillBackground(true);
  QPalette white = label->palette();
  white.setColor(QPalette::Window, Qt::white);
  label->setPalette(white);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

QLineEdit* MakeTextBox(QWidget* parent, const QRect& place) { return Placed(new QLineEdit(parent), place); }

QPushButton* MakeButton(QWidget* parent, const char* caption, const QRect& place) {
  auto* button = Placed(new QPushButton(QString::fromUtf8(caption), parent), place);
  button->setAutoDefault(false);
  return button;
}

void SetCheckValue(QCheckBox* box, std::int16_t value) {
  if (value == 0 || value == 1) box->setChecked(value == 1);
}

std::int16_t CheckValue(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

}  // namespace vesk
