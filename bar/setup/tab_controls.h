// Building blocks of the settings dialog's tab pages: controls made at their
// design place (a rectangle in pixels, from TwipsToPixelRect or
// frmSetup::TabRect), and their values in the form the settings hold.
#pragma once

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

// The dialog's look where the toolkit's differs from the design: a frame's
// caption sits on its top line, and nine tab captions fit in one row.
QStyle* SetupDialogStyle();

QGroupBox* MakeFrame(QWidget* parent, const char* caption, const QRect& place);
QCheckBox* MakeCheckBox(QWidget* parent, const char* caption, const QRect& place);
QRadioButton* MakeOption(QWidget* parent, const char* caption, const QRect& place);
QLabel* MakeLabel(QWidget* parent, const char* caption, const QRect& place, bool rightAligned = false);
// A label that shows a value: white, with a sunken border.
QLabel* MakeValueLabel(QWidget* parent, const QRect& place);
QLineEdit* MakeTextBox(QWidget* parent, const QRect& place);
// A push button that Enter never presses.
QPushButton* MakeButton(QWidget* parent, const char* caption, const QRect& place);

// A check box's value is 0 or 1; any other stored value is refused and
// leaves the box as designed.
void SetCheckValue(QCheckBox* box, std::int16_t value);
std::int16_t CheckValue(const QCheckBox* box);

// Selects the option with that index; an index outside the group is refused
// and leaves the group as designed.
template <std::size_t N>
void SelectOption(const std::array<QRadioButton*, N>& options, int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < N) options[static_cast<std::size_t>(index)]->setChecked(true);
}

// Which options are selected, as the savers take them.
template <std::size_t N>
std::array<bool, N> OptionValues(const std::array<QRadioButton*, N>& options) {
  std::array<bool, N> values{};
  for (std::size_t i = 0; i < N; ++i) values[i] = options[i]->isChecked();
  return values;
}

}  // namespace vesk
