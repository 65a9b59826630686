#include "bar/dialogs/frm_win_exit.h"

#include <QCoreApplication>
#include <QPushButton>
#include <algorithm>

#include "common/appearance.h"
#include "platform/session/session.h"
#include "platform/system/twips.h"
#include "platform/system/window_utils.h"

namespace vesk {
namespace {

// The form's outer size less its frame (two 45-twip borders and a
// 300-twip caption), since Qt sizes the client area; never so short that
// it cuts off the lowest button.
constexpr int kClientWidth = 4020 - 2 * 45;
constexpr int kClientHeight = std::max(1920 - 2 * 45 - 300, 1200 + 375);

struct ButtonPlace {
  int top;
  const char* caption;
};
constexpr ButtonPlace kButtons[3] = {
    {120, QT_TRANSLATE_NOOP("frmWinExit", "ｺﾝﾋﾟｭｰﾀの電源を切れる状態にする(&S)")},
    {600, QT_TRANSLATE_NOOP("frmWinExit", "ｺﾝﾋﾟｭｰﾀを再起動する(&R)")},
    {1200, QT_TRANSLATE_NOOP("frmWinExit", "ｷｬﾝｾﾙ(&C)")},
};

}  // namespace

frmWinExit::frmWinExit(QWidget* bar, std::function<void()> beforeSessionEnds)
    : QDialog(bar, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      beforeSessionEnds_(std::move(beforeSessionEnds)) {
  setWindowTitle(QCoreApplication::translate("frmWinExit", "Windowsの終了"));
  setFixedSize(system::TwipsToPixelRect(0, 0, kClientWidth, kClientHeight).size());
  setFont(FormFont(9.75));

  for (int index = 0; index < 3; ++index) {
    auto* button = cmdExit[index] = new QPushButton(QCoreApplication::translate("frmWinExit", kButtons[index].caption), this);
    button->setObjectName(QString("cmdExit%1").arg(index));
    button->setGeometry(system::TwipsToPixelRect(240, kButtons[index].top, 3495, 375));
    connect(button, &QPushButton::clicked, this, [this, index] { cmdExit_Click(index); });
  }
}

void frmWinExit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  system::CenterForm(this);
}

void frmWinExit::cmdExit_Click(int index) {
  if (index == 2) {
    reject();
    return;
  }
  // No privilege to enable here: the session manager or logind asks for
  // any authorisation the request needs.
  beforeSessionEnds_();
  // A refused or failed request is not reported; the bar stays as it is,
  // its timers stopped.
  session::ExitSession(index == 0 ? session::SessionEnd::Shutdown : session::SessionEnd::Restart);
  accept();
}

}  // namespace vesk
