// The tip window: a small coloured box below the pointer, shown without
// taking the focus from any window.
#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace vesk {

class frmTips : public QWidget {
  Q_OBJECT

 public:
  frmTips();
  ~frmTips() override;

  QLabel* lblToolTip;
};

// Shows text in the tip window, with its top 18 pixels below the pointer and
// its left edge 2 pixels left of it, kept inside the screen's right edge;
// an empty text hides the tip. No tip comes up while a modal window is open.
void ShowToolTip(const QString& text, const QColor& color);
void HideToolTip();
// The tip window once it has been made, else nullptr.
frmTips* TipWindow();
// True exactly while the tip window is on the screen.
bool TipWindowShown();

// The pointer's place on the screen, in logical pixels.
QPoint PointerPosition();
// Replaces where PointerPosition comes from (tests); empty restores the pointer.
void SetPointerProbe(std::function<QPoint()> probe);

}  // namespace vesk
