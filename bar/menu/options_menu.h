// The options button and its pop-up menu; each item says what the user
// chose, and the bar does it.
#pragma once

#include <QObject>
#include <array>

#include "bar/layout/panel_layout.h"

class QAction;
class QFont;
class QMenu;
class QWidget;

namespace vesk::controls {
class Command3D;
}  // namespace vesk::controls

namespace vesk {

struct GeneralSettings;

class OptionsMenu : public QObject {
  Q_OBJECT

 public:
  // The button is made on `back`, the menu for `bar`.
  OptionsMenu(QWidget* back, QWidget* bar);

  void Place(const PlacedItem& item);
  void ApplyAppearance(const QFont& font, const GeneralSettings& general);

  void cm3Option_Click();
  void mnuPopUpItem_Click(int index);

  controls::Command3D* cm3Option;
  QMenu* mnuPopUp;
  std::array<QAction*, 5> mnuPopUpItem{};

 signals:
  void setupChosen();
  void moveUtilityChosen();
  void helpIndexChosen();
  void aboutChosen();
  void exitChosen();
};

}  // namespace vesk
