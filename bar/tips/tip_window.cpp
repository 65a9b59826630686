/*
 * Gives the tip window its fixed traits once; TipController sets text, background colour and
 * geometry anew for each tip.
 */
#include "bar/tips/tip_window.h"

#include <QLabel>

#include "platform/system/twips.h"

namespace vesk {

frmTips::frmTips() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), lblToolTip(new QLabel(this)) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_X11DoNotAcceptFocus);
  setAutoFillBackground(true);
  // A starting size only, 104 × 28 pixels at 15 twips to the pixel; ShowToolTip replaces it.
  resize(system::TwipsToPixelRect(0, 0, 1560, 420).size());
  lblToolTip->setObjectName("lblToolTip");
  lblToolTip->move(0, 0);
  lblToolTip->setTextFormat(Qt::PlainText);  // titles are the user's text, not markup
  QPalette text = lblToolTip->palette();
  text.setColor(QPalette::WindowText, Qt::black);
  lblToolTip->setPalette(text);
}

frmTips::~frmTips() = default;

}  // namespace vesk
