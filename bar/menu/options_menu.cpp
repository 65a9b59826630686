/*
 * Turns a click on the options button into a menu at the mouse pointer, and the chosen item into
 * one signal. An item is known only by its index, which ties together the captions, the action
 * array and the switch in mnuPopUpItem_Click. No command is carried out here; that is left to
 * whoever connects to the signals.
 */
#include "bar/menu/options_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>

#include "platform/controls/color.h"
#include "platform/controls/command3d.h"
#include "settings/settings.h"

namespace vesk {

OptionsMenu::OptionsMenu(QWidget* back, QWidget* bar) {
  cm3Option = MakeStackButton(back, "&Option", 0, 1335);
  connect(cm3Option, &QPushButton::clicked, this, &OptionsMenu::cm3Option_Click);
  mnuPopUp = new QMenu(QCoreApplication::translate("OptionsMenu", "ﾎﾟｯﾌﾟｱｯﾌﾟ(&P)"), bar);
  // The order is binding: position 4, the exit caption, must match case 4 of the switch, and
  // position 2 is the one given F1.
  const QString captions[] = {QCoreApplication::translate("OptionsMenu", "ﾕｰｻﾞｰ設定(&S)..."),
                              QCoreApplication::translate("OptionsMenu", "ｱﾌﾟﾘｹｰｼｮﾝ登録移動(&M)"),
                              QCoreApplication::translate("OptionsMenu", "ﾍﾙﾌﾟ目次(&H)"),
                              QCoreApplication::translate("OptionsMenu", "ﾊﾞｰｼﾞｮﾝ情報(&A)..."),
                              QCoreApplication::translate("OptionsMenu", "Veskの終了(&X)")};
  for (int i = 0; i < 5; ++i) {
    mnuPopUpItem[i] = mnuPopUp->addAction(captions[i]);
    // The index is captured by value, since i is gone by the time an item is triggered.
    connect(mnuPopUpItem[i], &QAction::triggered, this, [this, i] { mnuPopUpItem_Click(i); });
  }
  // F1 is shown on the item; the bar's window takes the key, so that it
  // works while the menu is closed.
  mnuPopUpItem[2]->setShortcut(QKeySequence(Qt::Key_F1));
  mnuPopUpItem[2]->setShortcutContext(Qt::WidgetShortcut);
}

void OptionsMenu::Place(const PlacedItem& item) { PlaceTop(cm3Option, item); }

void OptionsMenu::ApplyAppearance(const QFont& font, const GeneralSettings& general) {
  cm3Option->setFont(font);
  cm3Option->setFont3D(general.Font3D);
  cm3Option->setForeColor(controls::ColorFromBgr(general.FontColor));
}

// popup returns at once, so timers keep running while the menu is open; the choice arrives later
// through triggered.
void OptionsMenu::cm3Option_Click() { mnuPopUp->popup(QCursor::pos()); }

void OptionsMenu::mnuPopUpItem_Click(int index) {
  switch (index) {
    case 0:
      emit setupChosen();
      break;
    case 1:
      emit moveUtilityChosen();
      break;
    case 2:
      emit helpIndexChosen();
      break;
    case 3:
      emit aboutChosen();
      break;
    case 4:
      emit exitChosen();
      break;
    default:
      break;
  }
}

}  // namespace vesk
