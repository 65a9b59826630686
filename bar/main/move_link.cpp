// The move utility as the bar sees it: menu item 1 starts it and links to it,
// and its change notice reloads the settings and entries.
#include <QString>

#include "bar/main/frm_vesk.h"
#include "platform/link/link_label.h"
#include "platform/shell/shell.h"
#include "platform/system/message_box.h"
#include "platform/system/twips.h"
#include "settings/settings.h"

namespace vesk {

void frmVesk::MakeLinkLabel() {
  lblLink = new ddelink::LinkLabel(this);
  lblLink->setGeometry(platform::TwipsToPixelRect(2040, 2640, 615, 375));
  lblLink->setText("Link");
  lblLink->hide();
  lblLink->setLinkTopic("VeskMove|frmMove");
  lblLink->setLinkItem("lblLink");  // unlinked (LinkMode 0) until item 1 is chosen
  connect(lblLink, &ddelink::LinkLabel::LinkNotify, this, &frmVesk::lblLink_LinkNotify);
  reloadPause_.setSingleShot(true);
  connect(&reloadPause_, &QTimer::timeout, this, [this] {
    if (reloadAgain_ && !unloaded_) Reload();
  });
}

void frmVesk::StartMoveUtility() {
  auto tell = [this](const char* text) {
    platform::ShowMessage(this, QString::fromUtf8(text), "Vesk", platform::MessageIcon::None);
  };
  // Linked first, by name, so that no notice can come before the link.
  const bool linked = lblLink->setLinkMode(ddelink::kLinkNotify);
  if (shell::StartProgram("VeskMove DDE") < shell::kFirstSuccess) {
    tell("プログラムが起動できません。");
    return;
  }
  if (!linked && !toldNoLink_) {
    toldNoLink_ = true;
    tell("ｾｯｼｮﾝﾊﾞｽに接続できないため、ｱﾌﾟﾘｹｰｼｮﾝ登録移動での変更はVeskを再起動するまで反映されません。");
  }
}

void frmVesk::lblLink_LinkNotify() {
  if (!loaded_ || unloaded_) return;
  // A notice during a reload (whose loading screen lets events run), or in
  // the pause after one, asks for one more reload after it: however many
  // come, one reload runs at a time and the bar answers in between.
  if (reloading_ || reloadPause_.isActive()) {
    reloadAgain_ = true;
    return;
  }
  Reload();
}

void frmVesk::Reload() {
  reloading_ = true;
  reloadAgain_ = false;
  ShowLoadingScreen();
  if (unloaded_) return;
  ShowPage(CurrentPage);
  reloading_ = false;
  reloadPause_.start(ReloadGapMs);
}

}  // namespace vesk
