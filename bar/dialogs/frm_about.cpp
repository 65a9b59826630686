#include "bar/dialogs/frm_about.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "common/appearance.h"
#include "platform/system/twips.h"
#include "platform/system/window_utils.h"
#include "settings/settings.h"
#include "settings/version.h"

namespace vesk {
namespace {

// The form's outer size less its frame (two 45-twip borders and a 300-twip
// caption), since Qt sizes the client area.
constexpr int kClientWidth = 3630 - 2 * 45;
constexpr int kClientHeight = 3615 - 2 * 45 - 300;
constexpr int kOkWidth = 1455;

}  // namespace

using system::TwipsToPixelRect;

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      imgIcon(new QLabel(this)),
      lblThisApp(new QLabel(this)),
      cmdOk(new QPushButton(this)) {
  setWindowTitle("Vesk");
  setFixedSize(TwipsToPixelRect(0, 0, kClientWidth, kClientHeight).size());
  setFont(FormFont(9.75));

  imgIcon->setObjectName("imgIcon");
  imgIcon->setGeometry(TwipsToPixelRect(120, 120, 480, 480));
  imgIcon->setPixmap(QIcon(":/vesk/vesk.svg").pixmap(QSize(32, 32), devicePixelRatioF()));

  lblThisApp->setObjectName("lblThisApp");
  lblThisApp->setGeometry(TwipsToPixelRect(840, 240, 1695, 255));
  lblThisApp->setFont(FormFont(11.25));

  cmdOk->setObjectName("cmdOk");
  cmdOk->setText("OK");
  cmdOk->setDefault(true);
  cmdOk->setGeometry(TwipsToPixelRect(0, 2520, kOkWidth, 375));
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });

  Form_Load();
}

void frmAbout::Form_Load() {
  lblThisApp->setText(QString::fromStdString(VersionCaption()));
  // Worked out in twips, as the window's width is; rounded only at the end.
  const double left = (system::PixelsToTwips(width()) - kOkWidth) / 2;
  cmdOk->move(system::TwipsToPixels(left), cmdOk->y());
}

void frmAbout::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  system::CenterForm(this);
}

void frmAbout::cmdOk_Click() { accept(); }

}  // namespace vesk
