#include "bar/link/move_link.h"

#include <QCoreApplication>
#include <QWidget>

#include "platform/link/link_label.h"
#include "platform/shell/shell.h"
#include "platform/system/message_box.h"
#include "platform/system/twips.h"

namespace vesk {

MoveLink::MoveLink(QWidget* bar) : bar_(bar) {
  lblLink = new link::LinkLabel(bar);
  lblLink->setGeometry(system::TwipsToPixelRect(2040, 2640, 615, 375));
  lblLink->setText("Link");
  lblLink->hide();
  lblLink->setLinkTopic("VeskMove|frmMove");
  lblLink->setLinkItem("lblLink");  // unlinked (LinkMode 0) until the menu starts the utility
  connect(lblLink, &link::LinkLabel::LinkNotify, this, &MoveLink::lblLink_LinkNotify);
  reloadPause_.setSingleShot(true);
  connect(&reloadPause_, &QTimer::timeout, this, [this] {
    if (reloadAgain_ && active_) Reload();
  });
}

void MoveLink::StartMoveUtility() {
  auto tell = [this](const QString& text) {
    system::ShowMessage(bar_, text, "Vesk", system::MessageIcon::None);
  };
  // Linked first, by name, so that no notice can come before the link.
  const bool linked = lblLink->setLinkMode(link::kLinkNotify);
  if (shell::StartProgram("VeskMove DDE") < shell::kFirstSuccess) {
    tell(QCoreApplication::translate("MoveLink", "プログラムが起動できません。"));
    return;
  }
  if (!linked && !toldNoLink_) {
    toldNoLink_ = true;
    tell(QCoreApplication::translate(
        "MoveLink", "ｾｯｼｮﾝﾊﾞｽに接続できないため、ｱﾌﾟﾘｹｰｼｮﾝ登録移動での変更はVeskを再起動するまで反映されません。"));
  }
}

void MoveLink::lblLink_LinkNotify() {
  if (!active_) return;
  // A notice during a reload (whose loading screen lets events run), or in
  // the pause after one, asks for one more reload after it: however many
  // come, one reload runs at a time and the bar answers in between.
  if (reloading_ || reloadPause_.isActive()) {
    reloadAgain_ = true;
    return;
  }
  Reload();
}

void MoveLink::Reload() {
  reloading_ = true;
  reloadAgain_ = false;
  emit reloadWanted();
  if (!active_) return;  // the bar closed meanwhile
  reloading_ = false;
  reloadPause_.start(ReloadGapMs);
}

}  // namespace vesk
