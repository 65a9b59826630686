// The arguments of the MouseDown/MouseMove events, in the codes the bar's
// handlers test: buttons 1 left, 2 right, 4 middle (or-ed when several are
// held); shift 1 Shift, 2 Ctrl, 4 Alt; coordinates in twips.
#pragma once

#include <Qt>

namespace controls {

inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

int MouseButtonCode(Qt::MouseButtons buttons);
int ShiftCode(Qt::KeyboardModifiers modifiers);

}  // namespace controls
