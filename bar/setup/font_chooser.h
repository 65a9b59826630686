// The font chooser of tab "全体": the installed families, those that can
// show Japanese first; the four styles the tab names; any size from 1 to
// 72 points in tenths (10.5 as well as 10). Returns nothing on cancel.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace vesk {

struct ChosenFont {
  QString family;
  double points = 10;
  bool bold = false;
  bool italic = false;
};

// The families in the order the chooser lists them: those in `japanese`
// first, then the others, each part in the order given.
QStringList FamiliesJapaneseFirst(const QStringList& all, const QStringList& japanese);

class FontChooser : public QDialog {
  Q_OBJECT

 public:
  FontChooser(QWidget* parent, const ChosenFont& initial);

  // Opens the chooser modally at `initial`.
  static std::optional<ChosenFont> Choose(QWidget* parent, const ChosenFont& initial);

  // What the chooser shows now; nothing while the size box holds no size.
  // While the family it started at is selected, the family is the name it
  // was given, which the list shows by its installed substitute: a stored
  // "ＭＳ Ｐゴシック" stays so unless another family is chosen.
  std::optional<ChosenFont> Current() const;

  QListWidget* lstFamily;
  QListWidget* lstStyle;
  QComboBox* cboSize;
  QLabel* lblSample;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

 private:
  void ShowChoice();

  QString initialFamily_;
  int startRow_ = 0;
};

}  // namespace vesk
