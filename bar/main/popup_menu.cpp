// The options button's pop-up menu and what its items do.
#include <QAction>
#include <QCursor>
#include <QMenu>

#include "bar/dialogs/frm_about.h"
#include "bar/main/frm_vesk.h"
#include "bar/setup/frm_setup.h"
#include "platform/controls/command3d.h"
#include "platform/help/help.h"

namespace vesk {

void frmVesk::MakePopUpMenu() {
  mnuPopUp = new QMenu(QString::fromUtf8("ﾎﾟｯﾌﾟｱｯﾌﾟ(&P)"), this);
  const char* const captions[] = {"ﾕｰｻﾞｰ設定(&S)...", "ｱﾌﾟﾘｹｰｼｮﾝ登録移動(&M)", "ﾍﾙﾌﾟ目次(&H)", "ﾊﾞｰｼﾞｮﾝ情報(&A)...",
                                  "Veskの終了(&X)"};
  for (int i = 0; i < 5; ++i) {
    QAction* item = mnuPopUpItem[i] = mnuPopUp->addAction(QString::fromUtf8(captions[i]));
    item->setEnabled(PopUpItemCommand(i) != nullptr);
    connect(item, &QAction::triggered, this, [this, i] { mnuPopUpItem_Click(i); });
  }
  // F1 is shown on the item; the window itself takes the key (Form_KeyDown),
  // so that it works while the menu is closed.
  mnuPopUpItem[2]->setShortcut(QKeySequence(Qt::Key_F1));
  mnuPopUpItem[2]->setShortcutContext(Qt::WidgetShortcut);
  connect(cm3Option, &QPushButton::clicked, this, &frmVesk::cm3Option_Click);
}

frmVesk::MenuCommand frmVesk::PopUpItemCommand(int index) {
  switch (index) {
    case 0:
      return &frmVesk::ShowSetupDialog;
    case 1:
      return &frmVesk::StartMoveUtility;
    case 2:
      return &frmVesk::ShowHelpIndex;
    case 3:
      return &frmVesk::ShowAboutBox;
    case 4:
      return &frmVesk::CloseBar;
    default:
      return nullptr;
  }
}

void frmVesk::cm3Option_Click() { mnuPopUp->popup(QCursor::pos()); }

void frmVesk::mnuPopUpItem_Click(int index) {
  if (const MenuCommand command = PopUpItemCommand(index)) (this->*command)();
}

void frmVesk::ShowSetupDialog() { frmSetup::ShowModal(this, settings_); }

void frmVesk::ShowHelpIndex() { help::ShowKeywordIndex(HelpFileName, QString()); }

void frmVesk::ShowAboutBox() {
  frmAbout about(this);
  about.exec();
}

void frmVesk::CloseBar() { close(); }  // runs the shutdown

}  // namespace vesk
