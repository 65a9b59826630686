// The options button's pop-up menu and what its items do.
#include <QAction>
#include <QCursor>
#include <QMenu>

#include "bar/dialogs/frm_about.h"
#include "bar/main/frm_vesk.h"
#include "platform/controls/command3d.h"
#include "platform/help/help.h"

namespace vesk {

void frmVesk::MakePopUpMenu() {
  mnuPopUp = new QMenu(QString::fromUtf8("ﾎﾟｯﾌﾟｱｯﾌﾟ(&P)"), this);
  const char* const captions[] = {"ﾕｰｻﾞｰ設定(&S)...", "ｱﾌﾟﾘｹｰｼｮﾝ登録移動(&M)", "ﾍﾙﾌﾟ目次(&H)", "ﾊﾞｰｼﾞｮﾝ情報(&A)...",
                                  "Veskの終了(&X)"};
  for (int i = 0; i < 5; ++i) {
    QAction* item = mnuPopUpItem[i] = mnuPopUp->addAction(QString::fromUtf8(captions[i]));
    connect(item, &QAction::triggered, this, [this, i] { mnuPopUpItem_Click(i); });
  }
  // F1 is shown on the item; the window itself takes the key (Form_KeyDown),
  // so that it works while the menu is closed.
  mnuPopUpItem[2]->setShortcut(QKeySequence(Qt::Key_F1));
  mnuPopUpItem[2]->setShortcutContext(Qt::WidgetShortcut);
  // Greyed until the settings dialog and the move utility exist.
  mnuPopUpItem[0]->setEnabled(false);
  mnuPopUpItem[1]->setEnabled(false);
  connect(cm3Option, &QPushButton::clicked, this, &frmVesk::cm3Option_Click);
}

void frmVesk::cm3Option_Click() { mnuPopUp->popup(QCursor::pos()); }

void frmVesk::mnuPopUpItem_Click(int index) {
  switch (index) {
    case 2:
      ShowHelpIndex();
      break;
    case 3:
      ShowAboutBox();
      break;
    case 4:
      close();  // runs the shutdown
      break;
    default:
      break;
  }
}

void frmVesk::ShowHelpIndex() { help::ShowKeywordIndex(HelpFileName, QString()); }

void frmVesk::ShowAboutBox() {
  frmAbout about(this);
  about.exec();
}

}  // namespace vesk
