// Window placement and the error box shared by both programs.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace platform {

// Places the window's frame in the middle of its screen. Worked out in
// twips from the outer size, rounding to pixels only at the end; a window
// larger than the screen gets a negative position.
void CenterForm(QWidget* window);

// Where CenterForm puts the frame's top-left corner on the given screen area.
QPoint CenteredFramePosition(const QRect& screen, const QSize& outer);

// Modal box with the text, the stop icon, one OK button and the program's
// name as caption.
void ShowErrorMessage(const QString& text);

}  // namespace platform
