/*
 * Builds the window for moving launcher entries between two pages, and tells the bar when entries
 * have changed. The constructor makes and connects the controls but reads no settings; Form_Load
 * then opens the tree, fills both stores and sets the first selection from them, so it needs the
 * finished controls. The from and to sides are made by the same local helpers and differ only in
 * position, name and handlers. News for the bar is a number published over link_, which closing
 * the window raises by one if entries changed.
 */
#include "move/frm_move.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <utility>

#include "common/appearance.h"
#include "common/frm_loading.h"
#include "common/registry_failure.h"
#include "move/move_pictures.h"
#include "platform/controls/panel3d.h"
#include "platform/controls/picture_box.h"
#include "platform/controls/ribbon_button.h"
#include "platform/system/message_box.h"
#include "platform/system/twips.h"
#include "platform/system/window_utils.h"
#include "settings/paths.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"

namespace vesk {
namespace {

using system::TwipsToPixelRect;

// The outer size 5220 × 4725 less a fixed single border of 3 pixels on each
// side; the window manager puts its own frame and title around it.
constexpr double kClientWidth = 5220 - 2 * 45;
// With the width of 5130 twips, this makes a client area of 342 × 309 pixels at 15 twips to the
// pixel.
constexpr double kClientHeight = 4725 - 2 * 45;

// The position is relative to the control's parent, so a button made in a panel or group box is
// placed from that one's corner.
void Place(QWidget* control, double left, double top, double width, double height) {
  control->setGeometry(TwipsToPixelRect(left, top, width, height));
}

}  // namespace

// programFolder is moved into its member, so settings_ is given programFolder_, not the emptied
// parameter. Members are built in the order of their declaration, whatever the order here, so
// programFolder_ must be declared before settings_.
frmMove::frmMove(std::string programFolder, QDBusConnection bus, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      programFolder_(std::move(programFolder)),
      settings_(tree_, programFolder_),
      entries_(tree_),
      link_("VeskMove", "frmMove", std::move(bus)) {
  setWindowTitle(QCoreApplication::translate("frmMove", "ｱﾌﾟﾘｹｰｼｮﾝ登録移動"));
  setFixedSize(TwipsToPixelRect(0, 0, kClientWidth, kClientHeight).size());
  QPalette silver = palette();
  silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(silver);
  setAutoFillBackground(true);
  QFont font(QString::fromUtf8(kFormFont));
  font.setPointSize(9);
  setFont(font);

  const QImage viewBackground = ViewBackground();
  const QImage highlightBackground = HighlightBackground();
  // Makes a view with its highlight as a child, so the highlight's coordinates count from the
  // view's corner. The highlight lets mouse events through; otherwise a press on the highlighted
  // place would not reach the view and its MouseDown handler.
  auto makeView = [&](double left, controls::PictureBox** highlight, const char* name) {
    auto* view = new controls::PictureBox(this);
    view->setBackground(viewBackground);
    // Only the corner of this rectangle is used; its width and height do not size the view here.
    view->move(TwipsToPixelRect(left, 120, 1320, 3300).topLeft());
    view->setAccessibleName(QString::fromUtf8(name));
    *highlight = new controls::PictureBox(view);
    (*highlight)->setBackground(highlightBackground);
    (*highlight)->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
  };
  picFrom = makeView(120, &picOneFrom, "picFrom");
  picTo = makeView(2160, &picOneTo, "picTo");
  connect(picFrom, &controls::PictureBox::MouseDown, this, &frmMove::picFrom_MouseDown);
  connect(picTo, &controls::PictureBox::MouseDown, this, &frmMove::picTo_MouseDown);

  imgArrow = new QLabel(this);
  Place(imgArrow, 1560, 1920, 555, 675);
  imgArrow->setPixmap(QPixmap::fromImage(ArrowPicture()));
  imgArrow->setAlignment(Qt::AlignCenter);

  // Fills buttons from 1 on, so that page p stands at index p; this loop leaves element 0 alone,
  // and code that walks the array must start at 1.
  auto makeSelector = [&](double left, std::array<controls::RibbonButton*, 16>& buttons,
                          void (frmMove::*handler)(int, bool)) {
    auto* panel = new controls::Panel3D(this);
    Place(panel, left, 3420, 1320, 1215);
    panel->setBevelOuter(controls::Bevel::None);
    for (int p = 1; p <= kPageCount; ++p) {
      auto* button = buttons[p] = new controls::RibbonButton(panel);
      const TwipsPlace place = PageSelectorPlace(p);
      Place(button, place.left, place.top, place.width, place.height);
      // One handler serves all the buttons of a side, so each carries its page number as its
      // index.
      button->setIndex(p);
      button->setAccessibleName(QString::number(p));
      connect(button, &controls::RibbonButton::Click, this, handler);
    }
    return panel;
  };
  pnlPageFrom = makeSelector(120, rbnPageFrom, &frmMove::rbnPageFrom_Click);
  pnlPageTo = makeSelector(2160, rbnPageTo, &frmMove::rbnPageTo_Click);

  fraMode = new QGroupBox(QCoreApplication::translate("frmMove", "対象"), this);
  Place(fraMode, 3720, 120, 1335, 1215);
  const QString modes[] = {QCoreApplication::translate("frmMove", "ｱｲｺﾝ"), QCoreApplication::translate("frmMove", "ﾍﾟｰｼﾞ")};
  for (int i = 0; i < 2; ++i) {
    optMode[i] = new QRadioButton(modes[i], fraMode);
    Place(optMode[i], 240, 360 + 360 * i, 975, 255);
    // clicked comes from the user's clicks and not from setChecked, so code that changes the mode
    // itself must also call optMode_Click.
    connect(optMode[i], &QRadioButton::clicked, this, [this, i] { optMode_Click(i); });
  }

  auto makeCommand = [&](const QString& caption, double top, void (frmMove::*handler)()) {
    auto* command = new QPushButton(caption, this);
    Place(command, 3720, top, 1335, 375);
    command->setAutoDefault(false);
    connect(command, &QPushButton::clicked, this, handler);
    return command;
  };
  cmdMove = makeCommand(QCoreApplication::translate("frmMove", "移動(&M)"), 1560, &frmMove::cmdMove_Click);
  cmdCopy = makeCommand(QCoreApplication::translate("frmMove", "ｺﾋﾟｰ(&C)"), 2040, &frmMove::cmdCopy_Click);
  cmdExchange = makeCommand(QCoreApplication::translate("frmMove", "入替(&E)"), 2520, &frmMove::cmdExchange_Click);
  cmdClear = makeCommand(QCoreApplication::translate("frmMove", "ｸﾘｱ(&R)"), 3000, &frmMove::cmdClear_Click);
  cmdClose = makeCommand(QCoreApplication::translate("frmMove", "閉じる"), 4200, &frmMove::cmdClose_Click);

  lblLink = new QLabel(this);
  Place(lblLink, 3960, 3840, 495, 255);
  // The label is never meant to be seen: it holds the text that SetLinkValue publishes.
  lblLink->hide();
  // Publishes a starting value, so the item exists on the link before any change is announced.
  SetLinkValue(0);
}

frmMove::~frmMove() = default;

void frmMove::Form_Load() {
  // A failure here is shown, but loading goes on.
  if (StampVersion() != registry::kSuccess) ShowRegistryFailure();
  bool firstStart = false;
  // The result is kept until after the first-start initialisation and reported then, so a failed
  // opening does not keep the entries from being written.
  const registry::Code opened = OpenRegistryTree(tree_, &firstStart);
  if (firstStart) RunInitialiseEntries(nullptr, tree_);
  if (opened != registry::kSuccess) ShowRegistryFailure();
  // Has to come before the loop below, which takes the number of pages in use from the loaded
  // settings.
  RunLoadAllSettings(nullptr, settings_, entries_);

  // The two sides start on different pages, 1 and 2.
  rbnPageFrom[1]->setValue(true);
  rbnPageTo[2]->setValue(true);
  // Disables the pages beyond ButtonNum, from the last one down: with 15 pages and ButtonNum 10,
  // pages 15 to 11 turn grey. A ButtonNum of 15 or more disables none, and the test p >= 1 ends
  // the loop before the unused element 0 when the setting is zero or negative.
  for (int p = kPageCount; p > settings_.record().Page.ButtonNum && p >= 1; --p) {
    for (controls::RibbonButton* button : {rbnPageFrom[p], rbnPageTo[p]}) {
      button->setEnabled(false);
      button->setBackColor(QColor(0x80, 0x80, 0x80));
    }
  }
  HelpFileName = QString::fromStdString(JoinPath(programFolder_, kHelpFileName));
  optMode[0]->setChecked(true);
  // Called by hand, because setChecked emits no clicked signal.
  optMode_Click(0);
  // Said once the window stands, above it.
  if (!link_.serving())
    QTimer::singleShot(0, this, [this] {
      system::ShowMessage(this,
                            QCoreApplication::translate("frmMove", "Veskに変更を知らせることができません。ここでの変更はVeskを再起動"
                                                          "するまで反映されません。"),
                            "VeskMove", system::MessageIcon::None);
    });
}

void frmMove::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  system::CenterForm(this);
}

void frmMove::closeEvent(QCloseEvent* event) {
  // The bar's link is served before the window and the program go.
  if (!closed_ && MoveState.EntriesChanged == 1) SetLinkValue(linkValue_ + 1);
  // A window can get more than one close event; with this set, a later one does not raise the
  // number again.
  closed_ = true;
  // Must follow SetLinkValue, or the last change would be published on a link already closed.
  link_.Close();
  event->accept();
}

// Keeps linkValue_, the label and the published item at the same number, so changes should go
// through here. A close after changes, with the value still 0, publishes "1".
void frmMove::SetLinkValue(int value) {
  linkValue_ = value;
  lblLink->setText(QString::number(value));
  link_.SetItem("lblLink", lblLink->text());
}

}  // namespace vesk
