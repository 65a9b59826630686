// The Windows-exit dialog: shuts the computer down or restarts it, once
// the bar has stopped its timers and stored its place. Cancel changes
// nothing.
#pragma once

#include <QDialog>
#include <array>

class QPushButton;

namespace vesk {

class frmVesk;

class frmWinExit : public QDialog {
  Q_OBJECT

 public:
  explicit frmWinExit(frmVesk& bar);

  std::array<QPushButton*, 3> cmdExit{};  // shut down, restart, cancel

  void cmdExit_Click(int index);

 protected:
  // Centred once shown, when the window manager's frame is known.
  void showEvent(QShowEvent* event) override;

 private:
  frmVesk& bar_;
};

}  // namespace vesk
