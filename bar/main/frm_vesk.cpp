#include "bar/main/frm_vesk.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <cmath>
#include <utility>

#include "bar/alarm/alarm_controller.h"
#include "bar/dialogs/frm_about.h"
#include "bar/dialogs/frm_log.h"
#include "bar/dialogs/frm_win_exit.h"
#include "bar/launcher/launcher_grid.h"
#include "bar/layout/panel_layout.h"
#include "bar/link/move_link.h"
#include "bar/menu/options_menu.h"
#include "bar/panels/panel_captions.h"
#include "bar/panels/panel_stack.h"
#include "bar/setup/frm_setup.h"
#include "bar/tips/tip_controller.h"
#include "common/appearance.h"
#include "common/frm_loading.h"
#include "common/registry_failure.h"
#include "platform/controls/color.h"
#include "platform/controls/command3d.h"
#include "platform/controls/panel3d.h"
#include "platform/controls/ribbon_button.h"
#include "platform/help_module/help_module.h"
#include "platform/language/ui_language.h"
#include "platform/system/message_box.h"
#include "platform/system/twips.h"
#include "platform/system/window_utils.h"
#include "settings/debug_log.h"
#include "settings/launcher_entries.h"
#include "settings/load_all_settings.h"
#include "settings/paths.h"
#include "settings/registry_tree.h"

namespace vesk {

frmVesk::frmVesk(std::string programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      programFolder_(std::move(programFolder)),
      settings_(tree_, programFolder_),
      entries_(tree_),
      panelFont_(FormFont()) {
  setWindowTitle("Vesk");
  setAccessibleName("Vesk");
  QPalette silver = palette();
  silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(silver);

  pnlBack = new controls::Panel3D(this);
  PlaceInTwips(pnlBack, 0, 0, 1410, 7500);
  pnlBack->setBevelOuter(controls::Bevel::None);
  pnlBack->setAccessibleName("Vesk");

  launcher_ = std::make_unique<LauncherGrid>(pnlBack, settings_, entries_);
  panels_ = std::make_unique<PanelStack>(pnlBack, settings_, programFolder_);
  alarm_ = std::make_unique<AlarmController>(pnlBack, settings_);
  cm3Exit = MakeStackButton(pnlBack, "&Exit", 0, 1335);
  menu_ = std::make_unique<OptionsMenu>(pnlBack, this);
  link_ = std::make_unique<MoveLink>(this);
  help_ = std::make_unique<help_module::HelpModule>(programFolder_);
  tips_ = std::make_unique<TipController>(
      this, settings_, entries_,
      [this](const QWidget* widget) -> PointedButton {
        if (const int i = launcher_->LauncherIndexOf(widget); i >= 0) return {TipButton::Launcher, i};
        if (const int n = launcher_->PageIndexOf(widget); n >= 0) return {TipButton::Page, n};
        return {};
      },
      [this] { return launcher_->CurrentPage; });

  connect(cm3Exit, &QPushButton::clicked, this, &frmVesk::cm3Exit_Click);
  connect(launcher_.get(), &LauncherGrid::tipUnwanted, tips_.get(), &TipController::HideToolTip);
  connect(panels_.get(), &PanelStack::ticked, this, &frmVesk::KeepStackingOrder);
  connect(panels_.get(), &PanelStack::resourcePanelsHidden, this, &frmVesk::PanelArrange);
  connect(link_.get(), &MoveLink::reloadWanted, this, &frmVesk::Reload);
  connect(menu_.get(), &OptionsMenu::setupChosen, this, &frmVesk::ShowSetupDialog);
  connect(menu_.get(), &OptionsMenu::moveUtilityChosen, link_.get(), &MoveLink::StartMoveUtility);
  connect(menu_.get(), &OptionsMenu::helpIndexChosen, this, &frmVesk::ShowHelpIndex);
  connect(menu_.get(), &OptionsMenu::aboutChosen, this, &frmVesk::ShowAboutBox);
  connect(menu_.get(), &OptionsMenu::exitChosen, this, &QWidget::close);  // runs the shutdown
  connect(&settings_, &SettingsStore::saved, this, &frmVesk::SettingsSaved);

  // The window's own keys, whichever of its controls has the focus.
  connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F12), this), &QShortcut::activated, this,
          &frmVesk::ShowDebugLog);
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, &frmVesk::ShowHelpIndex);
  setFocusPolicy(Qt::StrongFocus);
}

frmVesk::~frmVesk() = default;

void frmVesk::Form_Load() {
  // The bar is as wide as the options button; the frame comes on top.
  setFixedWidth(menu_->cm3Option->width());

  QDir::setCurrent(QString::fromStdString(programFolder_));
  launcher_->Form_Load();

  if (StampVersion() != registry::kSuccess) ShowRegistryFailure();
  bool firstStart = false;
  const registry::Code opened = OpenRegistryTree(tree_, &firstStart);
  if (firstStart) {
    RunInitialiseEntries(nullptr, tree_);
    if (unloaded_) return;
  }
  if (opened != registry::kSuccess) ShowRegistryFailure();

  ShowLoadingScreen();
  if (unloaded_) return;
  LoadResumeState(tree_, resumeAtStart_);
  launcher_->ApplyIconTransparency();
  launcher_->ShowPageAfterLoading(1);
  alarm_->Start(resumeAtStart_.AlarmEnabled, resumeAtStart_.AlarmTime);
  ApplyAppearance();
  PanelArrange();
  PlaceAtStoredPosition();
  // Until the window is framed its outer size is the client size alone: a
  // place pulled back onto the screen must count the frame.
  system::WhenExposed(this, [this] { PlaceAtStoredPosition(); });
  panels_->tmrMain.start(1000);
  tips_->tmrToolTips.start(1000);
  HelpFileName = QString::fromStdString(JoinPath(programFolder_, kHelpFileName));
  loaded_ = true;
  link_->SetActive(true);
}

void frmVesk::ShowLoadingScreen() {
  // Above the window the user is in once the bar stands (the settings
  // dialog, say); at start-up without a parent, which would make the bar's
  // native window before it is placed, and Qt would misplace it by its frame.
  QWidget* owner = loaded_ ? system::WindowTheUserIsIn(this) : nullptr;
  RunLoadAllSettings(owner, settings_, entries_, [this](frmLoading& screen) {
    launcher_->RenderIconList([&screen](int entry) {
      screen.SetProgress(LoadingProgress(entry, 90));
      frmLoading::ProcessEvents();
    });
  });
}

void frmVesk::Reload() {
  ShowLoadingScreen();
  if (!unloaded_) launcher_->ShowPageAfterLoading(launcher_->CurrentPage);
}

void frmVesk::SettingsSaved(const SettingsRecord& before) {
  // Fast page switching switched on: every entry's picture is rendered.
  if (before.Page.PageChangeAccelerate == 0 && settings_.record().Page.PageChangeAccelerate == 1) {
    launcher_->imlIconList.clear();
    ShowLoadingScreen();
  }
  ApplyAppearance();
  const int lastPage = PanelArrange();
  // Fewer pages than the one shown: the bar goes to the last that remains,
  // so that a page button is always pressed.
  launcher_->rbnPage_Click(std::min<int>(launcher_->CurrentPage, lastPage), true);
  launcher_->RepaintButtons();
}

void frmVesk::PlaceAtStoredPosition() {
  const QPoint stored(system::TwipsToPixels(resumeAtStart_.X), system::TwipsToPixels(resumeAtStart_.Y));
  QList<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) screens << screen->geometry();
  system::MoveFrameTo(this, system::FramePositionOnScreen(stored, system::OuterSize(this), screens,
                                                             QGuiApplication::primaryScreen()->availableGeometry()));
}

void frmVesk::Form_QueryUnload() {
  if (unloaded_) return;
  unloaded_ = true;
  link_->SetActive(false);
  PrepareForSessionEnd();
  EndProcess();
}

void frmVesk::PrepareForSessionEnd() {
  help_->Quit(HelpFileName);
  StopTimers();
  // What was never read is never stored over what the tree holds.
  if (loaded_ && settings_.loaded()) StoreResumePosition();
}

void frmVesk::StopTimers() {
  panels_->tmrMain.stop();
  tips_->tmrToolTips.stop();
  alarm_->Stop();
}

void frmVesk::StoreResumePosition() {
  const ResumeSettings resume{.X = static_cast<std::int32_t>(std::lround(system::PixelsToTwips(pos().x()))),
                              .Y = static_cast<std::int32_t>(std::lround(system::PixelsToTwips(pos().y()))),
                              .AlarmEnabled = alarm_->AlarmEnabled,
                              .AlarmTime = alarm_->AlarmTime};
  // The bar is closing: no box, but the reason stays where it can be read.
  if (const registry::Code code = SaveResumeState(tree_, resume)) {
    const std::string line = "SaveResumeState:" + std::to_string(code);
    AppendToDebugLog(line);
    qWarning("Vesk: the place and the alarm were not stored (%s)", line.c_str());
  }
}

void frmVesk::closeEvent(QCloseEvent* event) {
  Form_QueryUnload();
  event->accept();
}

void frmVesk::KeepStackingOrder() {
  const bool tipsTicked = tips_->TakeTicked();
  // Hidden by Qt, or unmapped by another program behind Qt's back (then the
  // window is no longer exposed while Qt still has it shown).
  QWindow* window = windowHandle();
  const bool unmapped = window && isVisible() && !window->isExposed();
  if (isHidden() || unmapped) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (unmapped) hide();
    show();
    window = windowHandle();
  }
  if (!window) return;
  // The flag goes to the shown window itself, and only when it changes:
  // setting the widget's flags would hide and re-create the window.
  const bool topmost = WantsTopmost(settings_.record().General.DisplayTop, tipsTicked, tips_->TipWindowShown());
  if (window->flags().testFlag(Qt::WindowStaysOnTopHint) != topmost)
    window->setFlag(Qt::WindowStaysOnTopHint, topmost);
}

int frmVesk::PanelArrange() {
  PanelHeights heights;
  heights.launcherBottom = system::PixelsToTwips(launcher_->rbnIcon[4]->geometry().bottom() + 1);
  const PanelLayout layout = ArrangePanels(settings_.record(), heights);
  launcher_->ShowPageButtons(layout);
  panels_->Place(layout);
  alarm_->Place(layout.alarm);
  PlaceTop(cm3Exit, layout.exit);
  menu_->Place(layout.option);
  setFixedHeight(system::TwipsToPixels(layout.clientHeight));
  return layout.lastVisiblePage;
}

void frmVesk::ApplyAppearance() {
  const GeneralSettings& general = settings_.record().General;
  panelFont_ = PanelFont(general, panelFont_);
  panels_->ApplyAppearance(panelFont_, general);
  alarm_->ApplyAppearance(panelFont_, general);
  menu_->ApplyAppearance(panelFont_, general);
  cm3Exit->setFont(panelFont_);
  cm3Exit->setFont3D(general.Font3D);
  cm3Exit->setForeColor(controls::ColorFromBgr(general.FontColor));
  if (!general.BackImage.empty()) {
    // A picture that cannot be loaded leaves the one shown before.
    if (auto picture = LoadPictureFile(general.BackImage)) pnlBack->setPicture(*picture);
  } else {
    pnlBack->setPicture(QPixmap());
  }
  pnlBack->setBackColor(controls::ColorFromBgr(general.BackColor));
  launcher_->ApplyButtonStyles();
}

void frmVesk::cm3Exit_Click() {
  frmWinExit dialog(this, [this] { PrepareForSessionEnd(); });
  dialog.exec();
}

void frmVesk::ShowSetupDialog() { frmSetup::ShowModal(this, settings_); }

// The manual, and the help window's texts, in the language of the bar's texts.
void frmVesk::ShowHelpIndex() {
  help_->ShowKeywordIndex(HelpFileName, QString(), language::LanguageCode(language::LanguageOfThisUser()));
}

void frmVesk::UseHelpEngine(const VeskHelpEntries& linked) { help_ = std::make_unique<help_module::HelpModule>(linked); }

void frmVesk::ShowAboutBox() {
  frmAbout about(this);
  about.exec();
}

void frmVesk::ShowDebugLog() { frmLog::ShowModal(this); }

}  // namespace vesk
