// The registration dialog: edits the title, command line, start-up folder
// and icon of entry SelectedEntry. Update stores the entry and redraws the
// launcher's page (Esc presses it too), OK does the same and closes, Cancel and
// the close box close without storing.
#pragma once

#include <QDialog>
#include <QImage>

#include "platform/controls/common_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;

namespace vesk {

class LauncherGrid;

class frmAppSet : public QDialog {
  Q_OBJECT

 public:
  explicit frmAppSet(LauncherGrid& launcher);

  // Fills the slider, the count text and the preview for the icon file
  // box, selecting icon iconIndex.
  void iconSet(int iconIndex);

  QTabWidget* tabAppDef;
  QLabel* lblTitle;
  QLineEdit* txtTitle;
  QPushButton* cmdClear;
  QLabel* lblCommand;
  QPushButton* cmdRef;
  QLineEdit* txtCommand;
  QPushButton* cmdPath;
  QLabel* lblPath;
  QLineEdit* txtPath;
  QLabel* lblIconFIle;
  QLineEdit* txtIconFile;
  QPushButton* cmdIconRef;
  QLabel* lblIconSel;
  QSlider* sldIcon;
  QLabel* picIcon;
  QLabel* lblIconNum;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;
  QPushButton* cmdRenew;
  controls::CommonDialog cmnDlg;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Form_Load();
  void cmdClear_Click();
  void cmdRef_Click();
  void cmdPath_Click();
  void cmdIconRef_Click();
  void cmdRenew_Click();
  void cmdOk_Click();
  void sldIcon_Change();
  void ClearPreview();
  void DrawPreview(int iconIndex);
  void PlaceTabPages();

  LauncherGrid& launcher_;
  int entry_;
  QImage preview_;
  bool placed_ = false;
};

}  // namespace vesk
