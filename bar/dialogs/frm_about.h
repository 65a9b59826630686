// The about box: the program's icon and version, closed with OK.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vesk {

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* parent = nullptr);

  QLabel* imgIcon;
  QLabel* lblThisApp;
  QPushButton* cmdOk;

 protected:
  // Centred once shown, when the window manager's frame is known.
  void showEvent(QShowEvent* event) override;

 private:
  void Form_Load();
  void cmdOk_Click();
};

}  // namespace vesk
