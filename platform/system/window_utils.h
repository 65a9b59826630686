// Window placement and the error box shared by both programs.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QWidget;

namespace vesk::system {

// Places the window's frame in the middle of its screen. Worked out in
// twips from the outer size, rounding to pixels only at the end; a window
// larger than the screen gets a negative position. Called before the window
// is exposed, it centres again at the first expose, when the frame is known.
void CenterForm(QWidget* window);

// Where CenterForm puts the frame's top-left corner on the given screen area.
QPoint CenteredFramePosition(const QRect& screen, const QSize& outer);

// Where a window whose frame has the size `outer` goes when asked for
// `wanted`: there when any part of it lies on one of the screens, otherwise
// the whole frame onto `area`, as near to `wanted` as fits (a monitor that is
// gone).
QPoint FramePositionOnScreen(const QPoint& wanted, const QSize& outer, const QList<QRect>& screens,
                             const QRect& area);

// Where a window whose frame has the size `outer` goes beside the frame
// `beside` (a window it belongs to): to its right, its tops level, or to its
// left when it does not fit on the right, kept within `area`.
QPoint FramePositionBeside(const QRect& beside, const QSize& outer, const QRect& area);

// The window's size with the window manager's frame, as far as it is known.
QSize OuterSize(const QWidget* window);
// Puts the top-left corner of the window's frame at `topLeft`.
void MoveFrameTo(QWidget* window, const QPoint& topLeft);

// Runs `action` once, when the window is first exposed (at once when it
// already is). By then the window manager has framed it: before that Qt
// knows a window's outer size no better than its client size.
void WhenExposed(QWidget* window, std::function<void()> action);

// Modal box with the text, the stop icon, one OK button and the program's
// name as caption.
void ShowErrorMessage(const QString& text);

}  // namespace vesk::system
