#include "bar/setup/frm_setup.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "bar/setup/tab_alarm.h"
#include "bar/setup/tab_controls.h"
#include "bar/setup/tab_date.h"
#include "bar/setup/tab_exit.h"
#include "bar/setup/tab_general.h"
#include "bar/setup/tab_icon.h"
#include "bar/setup/tab_memory.h"
#include "bar/setup/tab_page.h"
#include "bar/setup/tab_resource.h"
#include "bar/setup/tab_time.h"
#include "common/appearance.h"
#include "common/registry_failure.h"
#include "platform/system/twips.h"
#include "platform/system/window_utils.h"
#include "settings/settings.h"
#include "settings/settings_input.h"
#include "settings/settings_store.h"

namespace vesk {
namespace {

using system::TwipsToPixelRect;

// Nine tabs in one row that spans the tab control: each tab is as wide as
// its caption plus an equal share of the width left over.
class OneRowTabBar : public QTabBar {
 public:
  explicit OneRowTabBar(int rowWidth) : rowWidth_(rowWidth) {
    setStyle(SetupDialogStyle());
    setElideMode(Qt::ElideNone);
    setExpanding(false);
    setUsesScrollButtons(false);
  }

 protected:
  QSize tabSizeHint(int index) const override {
    const QFontMetrics metrics(font());
    int captions = 0;
    for (int i = 0; i < count(); ++i) captions += metrics.horizontalAdvance(tabText(i));
    const int spare = std::max(0, rowWidth_ - captions) / std::max(1, count());
    return {metrics.horizontalAdvance(tabText(index)) + spare, QTabBar::tabSizeHint(index).height()};
  }

 private:
  int rowWidth_;
};

// A tab control that can tell where its pages lie before it is first laid
// out, which Qt does only once it is shown.
class TabControl : public QTabWidget {
 public:
  TabControl(QWidget* parent, const QRect& geometry) : QTabWidget(parent) {
    setGeometry(geometry);
    setTabBar(new OneRowTabBar(geometry.width()));
  }

  QPoint PageOrigin() const {
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).topLeft();
  }
};

}  // namespace

frmSetup::frmSetup(QWidget* parent, SettingsStore& store)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      store_(store) {
  setWindowTitle(QCoreApplication::translate("frmSetup", "ﾕｰｻﾞｰ設定"));
  setFixedSize(TwipsToPixelRect(0, 0, 6735, 4785).size());
  QFont font(QString::fromUtf8(kFormFont));
  font.setPointSizeF(9.75);
  setFont(font);

  auto* tabs = new TabControl(this, TwipsToPixelRect(120, 120, 6495, 3975));
  tabUserSetup = tabs;
  tabGeneral = new GeneralTab;
  tabIcon = new IconTab(store);
  tabPage = new PageTab;
  tabResource = new ResourceTab;
  tabMemory = new MemoryTab;
  tabDate = new DateTab;
  tabTime = new TimeTab;
  tabAlarm = new AlarmTab;
  tabExit = new ExitTab;
  tabs_ = {tabGeneral, tabIcon, tabPage, tabResource, tabMemory, tabDate, tabTime, tabAlarm, tabExit};
  for (SetupTab* tab : tabs_) tabUserSetup->addTab(tab, tab->caption());
  // Where the pages lie depends on the whole tab strip.
  const QPoint pageOrigin = tabs->PageOrigin();
  for (SetupTab* tab : tabs_) tab->build(pageOrigin);
  connect(this, &QDialog::finished, this, [this] {
    for (SetupTab* tab : tabs_) tab->dialogFinished();
  });

  // Enter presses no button, whichever has the focus.
  cmdOk = MakeButton(this, "OK", TwipsToPixelRect(2400, 4200, 1335, 375));
  cmdCancel = MakeButton(this, QCoreApplication::translate("frmSetup", "ｷｬﾝｾﾙ"), TwipsToPixelRect(3840, 4200, 1335, 375));
  cmdRenewal = MakeButton(this, QCoreApplication::translate("frmSetup", "更新(&A)"), TwipsToPixelRect(5280, 4200, 1335, 375));
  connect(cmdOk, &QPushButton::clicked, this, &frmSetup::cmdOk_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmSetup::cmdCancel_Click);
  connect(cmdRenewal, &QPushButton::clicked, this, &frmSetup::cmdRenewal_Click);

  Form_Load();
}

frmSetup::~frmSetup() = default;

void frmSetup::ShowModal(QWidget* parent, SettingsStore& store) {
  frmSetup dialog(parent, store);
  dialog.exec();
}

void frmSetup::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred once shown, when the window manager's frame is known.
  system::CenterForm(this);
}

void frmSetup::keyPressEvent(QKeyEvent* event) {
  // Esc stores and applies, as "更新(&A)" does; Enter presses nothing.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (event->key() == Qt::Key_Escape && plain) {
    cmdRenewal->click();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

void frmSetup::Form_Load() {
  // Each tab sets its own controls, so a value one control refuses leaves
  // only that control as it was laid out.
  for (SetupTab* tab : tabs_) tab->load(store_.record());
}

void frmSetup::cmdRenewal_Click() {
  // What no control holds is stored as it is.
  SettingsInput input = InputFrom(store_.record());
  for (const SetupTab* tab : tabs_) tab->save(input);
  // One transaction; the store tells the bar, which applies what it took.
  const registry::Code saved = store_.Save(input);
  for (SetupTab* tab : tabs_) tab->showSaved(input);
  if (saved != registry::kSuccess) ShowRegistryFailure();
}

void frmSetup::cmdOk_Click() {
  // Closes also when the registry refused the update.
  cmdRenewal_Click();
  accept();
}

void frmSetup::cmdCancel_Click() { reject(); }

}  // namespace vesk
