// The Windows-exit dialog: shuts the computer down or restarts it, once
// the bar has done what it does before the session ends (stopped its timers
// and stored its place). Cancel changes nothing.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

class QPushButton;

namespace vesk {

class frmWinExit : public QDialog {
  Q_OBJECT

 public:
  frmWinExit(QWidget* bar, std::function<void()> beforeSessionEnds);

  std::array<QPushButton*, 3> cmdExit{};  // shut down, restart, cancel

  void cmdExit_Click(int index);

 protected:
  // Centred once shown, when the window manager's frame is known.
  void showEvent(QShowEvent* event) override;

 private:
  std::function<void()> beforeSessionEnds_;
};

}  // namespace vesk
