// The tip window: a small coloured box below the pointer, shown without
// taking the focus from any window.
#pragma once

#include <QWidget>

class QLabel;

namespace vesk {

class frmTips : public QWidget {
  Q_OBJECT

 public:
  frmTips();
  ~frmTips() override;

  QLabel* lblToolTip;
};

}  // namespace vesk
