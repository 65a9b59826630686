// Building blocks of the settings dialog's tab pages: controls made at their
// place in the form (a rectangle in pixels, from TwipsToPixelRect or
// SetupTab::TabRect), and their values in the form the settings hold.
#pragma once

#include <QButtonGroup>
#include <QRadioButton>
#include <QRect>
#include <array>
#include <cstddef>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStyle;
class QWidget;

namespace vesk {

// The dialog's look where the toolkit's differs from the form's: a frame's
// caption sits on its top line, and nine tab captions fit in one row.
QStyle* SetupDialogStyle();

QGroupBox* MakeFrame(QWidget* parent, const QString& caption, const QRect& place);
QCheckBox* MakeCheckBox(QWidget* parent, const QString& caption, const QRect& place);
QRadioButton* MakeOption(QWidget* parent, const QString& caption, const QRect& place);
QLabel* MakeLabel(QWidget* parent, const QString& caption, const QRect& place, bool rightAligned = false);
// A label that shows a value: white, with a sunken border.
QLabel* MakeValueLabel(QWidget* parent, const QRect& place);
QLineEdit* MakeTextBox(QWidget* parent, const QRect& place);
// A push button that Enter never presses.
QPushButton* MakeButton(QWidget* parent, const QString& caption, const QRect& place);

// A check box's value is 0 or 1; any other stored value is refused and
// leaves the box as it was laid out.
void SetCheckValue(QCheckBox* box, std::int16_t value);
std::int16_t CheckValue(const QCheckBox* box);

// An exclusive group of the options, each with its index as its id: the
// value it stands for.
template <std::size_t N>
QButtonGroup* MakeOptionGroup(QObject* owner, const std::array<QRadioButton*, N>& options) {
  auto* group = new QButtonGroup(owner);
  for (std::size_t i = 0; i < N; ++i) group->addButton(options[i], static_cast<int>(i));
  return group;
}

// Selects the option with that index; an index outside the group is refused
// and leaves the group as it was laid out.
void SelectOption(QButtonGroup* group, int index);

// The index of the selected option, 0 when none is.
std::int16_t SelectedOption(const QButtonGroup* group);

}  // namespace vesk
