#include "bar/main/frm_vesk.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <cmath>

#include "bar/dialogs/frm_log.h"
#include "bar/main/appearance.h"
#include "bar/main/frm_loading.h"
#include "bar/main/panel_layout.h"
#include "bar/main/registry_failure.h"
#include "bar/panels/panel_captions.h"
#include "platform/controls/color.h"
#include "platform/controls/command3d.h"
#include "platform/controls/drop_hook.h"
#include "platform/controls/mouse.h"
#include "platform/controls/panel3d.h"
#include "platform/controls/ribbon_button.h"
#include "platform/help/help.h"
#include "platform/system/message_box.h"
#include "platform/system/twips.h"
#include "platform/system/window_utils.h"
#include "settings/debug_log.h"
#include "settings/launcher_entries.h"
#include "settings/load_all_settings.h"
#include "settings/paths.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"
#include "settings/value_io.h"

namespace vesk {
namespace {

using platform::TwipsToPixelRect;
using platform::TwipsToPixels;

constexpr int kLeftColumnTops[5] = {20, 670, 1320, 1970, 2620};

template <typename Control>
void Place(Control* control, double left, double top, double width, double height) {
  control->setGeometry(TwipsToPixelRect(left, top, width, height));
}

// Moves a stacked item to its top, keeping its design left and size.
void PlaceTop(QWidget* control, const PlacedItem& item) {
  if (item.visible) {
    control->move(control->x(), TwipsToPixels(item.top));
    control->raise();
  }
  control->setVisible(item.visible);
}

QFont DesignFont() {
  QFont font(QString::fromUtf8(kDesignFont));
  font.setPointSize(9);
  return font;
}

}  // namespace

void SetTimerInterval(QTimer& timer, int milliseconds) {
  if (milliseconds <= 0) {
    timer.stop();
    return;
  }
  timer.setInterval(milliseconds);
  timer.start();
}

frmVesk::frmVesk(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setWindowTitle("Vesk");
  setAccessibleName("Vesk");
  QPalette silver = palette();
  silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(silver);

  pnlBack = new controls::Panel3D(this);
  Place(pnlBack, 0, 0, 1410, 7500);
  pnlBack->setBevelOuter(controls::Bevel::None);
  pnlBack->setAccessibleName("Vesk");

  for (int i = 0; i < 10; ++i) {
    auto* button = rbnIcon[i] = new controls::RibbonButton(pnlBack);
    button->setIndex(i);
    const double left = i < 5 ? 0 : (i == 5 ? 645 : 650);
    Place(button, left, kLeftColumnTops[i % 5], 645, 645);
    connect(button, &controls::RibbonButton::Click, this, &frmVesk::rbnIcon_Click);
    connect(button, &controls::RibbonButton::MouseDown, this, &frmVesk::rbnIcon_MouseDown);
    connect(button, &controls::RibbonButton::MouseMove, this, &frmVesk::rbnIcon_MouseMove);
  }

  imgRibet = {QPixmap(":/vesk/ribet_other.xpm"), QPixmap(":/vesk/ribet_current.xpm")};
  imgAlarm = {QPixmap(":/vesk/bell_off.xpm"), QPixmap(":/vesk/bell_on.xpm")};

  pnlPage = new QWidget(pnlBack);
  Place(pnlPage, 0, 3285, 1320, 1200);
  for (int n = 1; n <= kPageCount; ++n) {
    auto* button = rbnPage[n] = new controls::RibbonButton(pnlPage);
    button->setIndex(n);
    Place(button, 435 * ((n - 1) % 3), 240 * ((n - 1) / 3), 435, 210);
    button->setPicture(imgRibet[n == 1 ? 1 : 0]);
    button->setAccessibleName(QString::number(n));
    connect(button, &controls::RibbonButton::Click, this, &frmVesk::rbnPage_Click);
  }

  const QFont font = DesignFont();
  auto makePanel = [&](const char* caption) {
    auto* panel = new controls::Panel3D(pnlBack);
    Place(panel, 0, 0, 1320, 375);
    panel->setFont(font);
    panel->setCaption(QString::fromUtf8(caption));
    return panel;
  };
  // Blank until the first reading: the design's "G: 100%" and "U: 100%"
  // would be made-up figures.
  pnlResource = {makePanel(""), makePanel("")};
  // The colour of class 0, which ResourceColorState starts with.
  for (auto* panel : pnlResource) panel->setForeColor(controls::ColorFromBgr(kResourceColors[kResourceGreen]));
  pnlMemory = makePanel("");
  pnlDate = makePanel("");
  pnlTime = makePanel("");

  auto makeCommand = [&](const char* caption, double left, double width) {
    auto* command = new controls::Command3D(QString::fromUtf8(caption), pnlBack);
    Place(command, left, 0, width, 375);
    command->setFont(font);
    command->setFocusPolicy(Qt::NoFocus);
    return command;
  };
  cm3Alarm = {makeCommand("&Alarm", 0, 975), makeCommand("", 960, 375)};
  cm3Alarm[1]->setAccessibleName("Alarm on/off");
  cm3Exit = makeCommand("&Exit", 0, 1335);
  connect(cm3Exit, &QPushButton::clicked, this, &frmVesk::cm3Exit_Click);
  cm3Option = makeCommand("&Option", 0, 1335);
  for (int i = 0; i < 2; ++i) connect(cm3Alarm[i], &QPushButton::clicked, this, [this, i] { cm3Alarm_Click(i); });
  connect(&tmrMain, &QTimer::timeout, this, &frmVesk::tmrMain_Timer);
  connect(&tmrAlarm, &QTimer::timeout, this, &frmVesk::tmrAlarm_Timer);

  connect(&tmrToolTips, &QTimer::timeout, this, &frmVesk::tmrToolTips_Timer);

  MakeLinkLabel();
  connect(&settings_, &SettingsStore::saved, this, &frmVesk::SettingsSaved);
  connect(&entries_, &EntryStore::changed, this, &frmVesk::EntryStored);

  // The window previews every key before its controls.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  setFocusPolicy(Qt::StrongFocus);
  MakePopUpMenu();
}

frmVesk::~frmVesk() = default;

void frmVesk::Form_Load() {
  // The bar is as wide as the options button; the frame comes on top.
  setFixedWidth(cm3Option->width());

  QDir::setCurrent(QString::fromStdString(AppFolder));
  for (int i = 0; i < 10; ++i) {
    WinMsg1[i] = new controls::DropHook(rbnIcon[i], i);
    connect(WinMsg1[i], &controls::DropHook::Message, this, &frmVesk::WinMsg1_message);
  }
  DropPending = 0;
  CurrentPage = 1;

  if (StampVersion() != registry::kSuccess) ShowRegistryFailure();
  bool firstStart = false;
  const registry::Code opened = OpenRegistryTree(&firstStart);
  if (firstStart) {
    RunInitialiseEntries(nullptr);
    if (unloaded_) return;
  }
  if (opened != registry::kSuccess) ShowRegistryFailure();

  picIcon.setDevicePixelRatio(devicePixelRatioF());
  ShowLoadingScreen();
  if (unloaded_) return;
  LoadResumeState(resumeAtStart_);
  AlarmEnabled = resumeAtStart_.AlarmEnabled;
  AlarmTime = resumeAtStart_.AlarmTime;

  // Around the icons the button face shows through the canvas colour.
  const auto transparent = settings_.record().Launch.IconTransparent == 1
                               ? std::optional<QColor>(IconCanvasColor)
                               : std::nullopt;
  for (auto* button : rbnIcon) button->setTransparentColor(transparent);

  ShowPage(1);
  ApplyAppearance();
  SetTimerInterval(tmrAlarm, AlarmEnabled == 1 ? 1000 : 0);
  PanelArrange();
  PlaceAtStoredPosition();
  // Until the window is framed its outer size is the client size alone: a
  // place pulled back onto the screen must count the frame.
  platform::WhenExposed(this, [this] { PlaceAtStoredPosition(); });
  SetTimerInterval(tmrMain, 1000);
  SetTimerInterval(tmrToolTips, 1000);
  HelpFileName = QString::fromStdString(JoinPath(AppFolder, kHelpFileName));
  loaded_ = true;
}

void frmVesk::ShowLoadingScreen() {
  // Above the window the user is in once the bar stands (the settings
  // dialog, say); at start-up without a parent, which would make the bar's
  // native window before it is placed, and Qt would misplace it by its frame.
  QWidget* owner = loaded_ ? platform::WindowTheUserIsIn(this) : nullptr;
  RunLoadAllSettings(owner, settings_, entries_, [this](frmLoading& screen) {
    const SettingsRecord& settings = settings_.record();
    if (settings.Launch.IconTransparent == 0) picIcon.setColor(controls::ColorFromBgr(settings.General.BackColor));
    // With fast page switching every entry's picture is rendered once; the
    // list is only read once it is whole.
    const bool accelerate = settings.Page.PageChangeAccelerate == 1;
    IconList pictures;
    for (int n = 1; n <= kEntryCount; ++n) {
      screen.SetProgress(LoadingProgress(n, 90));
      if (accelerate) pictures.push_back(EntryPicture(n));
      frmLoading::ProcessEvents();
    }
    if (accelerate) imlIconList = std::move(pictures);
  });
}

void frmVesk::SettingsSaved(const SettingsRecord& before) {
  // Fast page switching switched on: every entry's picture is rendered.
  if (before.Page.PageChangeAccelerate == 0 && settings_.record().Page.PageChangeAccelerate == 1) {
    imlIconList.clear();
    ShowLoadingScreen();
  }
  ApplyAppearance();
  const int lastPage = PanelArrange();
  // Fewer pages than the one shown: the bar goes to the last that remains,
  // so that a page button is always pressed.
  rbnPage_Click(std::min<int>(CurrentPage, lastPage), true);
  for (auto* button : rbnIcon) button->update();
}

void frmVesk::PlaceAtStoredPosition() {
  const QPoint stored(TwipsToPixels(resumeAtStart_.X), TwipsToPixels(resumeAtStart_.Y));
  QList<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) screens << screen->geometry();
  platform::MoveFrameTo(this, platform::FramePositionOnScreen(stored, platform::OuterSize(this), screens,
                                                             QGuiApplication::primaryScreen()->availableGeometry()));
}

void frmVesk::Form_QueryUnload() {
  if (unloaded_) return;
  unloaded_ = true;
  help::Quit(HelpFileName);
  StopTimers();
  // What was never read is never stored over what the tree holds.
  if (loaded_ && settings_.loaded()) StoreResumePosition();
  EndProcess();
}

void frmVesk::StopTimers() {
  for (QTimer* timer : {&tmrMain, &tmrToolTips, &tmrAlarm}) SetTimerInterval(*timer, 0);
}

void frmVesk::StoreResumePosition() {
  const ResumeSettings resume{.X = static_cast<std::int32_t>(std::lround(platform::PixelsToTwips(pos().x()))),
                              .Y = static_cast<std::int32_t>(std::lround(platform::PixelsToTwips(pos().y()))),
                              .AlarmEnabled = AlarmEnabled,
                              .AlarmTime = AlarmTime};
  // The bar is closing: no box, but the reason stays where it can be read.
  if (const registry::Code code = SaveResumeState(resume)) {
    const std::string line = "SaveResumeState:" + std::to_string(code);
    debug_log::AppendLine(line);
    qWarning("Vesk: the place and the alarm were not stored (%s)", line.c_str());
  }
}

void frmVesk::closeEvent(QCloseEvent* event) {
  Form_QueryUnload();
  event->accept();
}

int frmVesk::PanelArrange() {
  PanelHeights heights;
  heights.launcherBottom = platform::PixelsToTwips(rbnIcon[4]->geometry().bottom() + 1);
  const PanelLayout layout = ArrangePanels(settings_.record(), heights);
  for (int n = 4; n <= kPageCount; ++n) rbnPage[n]->setVisible(layout.pageVisible[n]);
  pnlPage->resize(pnlPage->width(), TwipsToPixels(layout.pageHeight));
  for (int i = 0; i < 2; ++i) PlaceTop(pnlResource[i], layout.resource[i]);
  PlaceTop(pnlMemory, layout.memory);
  PlaceTop(pnlDate, layout.date);
  PlaceTop(pnlTime, layout.time);
  PlaceTop(cm3Alarm[0], layout.alarm);
  PlaceTop(cm3Alarm[1], layout.alarm);
  PlaceTop(cm3Exit, layout.exit);
  PlaceTop(cm3Option, layout.option);
  setFixedHeight(TwipsToPixels(layout.clientHeight));
  return layout.lastVisiblePage;
}

void frmVesk::ApplyAppearance() {
  const auto& general = settings_.record().General;
  // The eight controls always share one font, so it is resolved once.
  const QFont font = PanelFont(general, pnlMemory->font());
  for (controls::Panel3D* panel : {pnlResource[0], pnlResource[1], pnlMemory, pnlDate, pnlTime}) {
    panel->setFont(font);
    panel->setFont3D(general.Font3D);
  }
  for (controls::Command3D* command : {cm3Alarm[0], cm3Exit, cm3Option}) {
    command->setFont(font);
    command->setFont3D(general.Font3D);
  }
  ApplyColorsAndStyles();
  cm3Alarm[1]->setPicture(imgAlarm[AlarmEnabled == 1 ? 1 : 0]);
}

void frmVesk::ApplyColorsAndStyles() {
  const auto& general = settings_.record().General;
  if (!general.BackImage.empty()) {
    // A picture that cannot be loaded leaves the one shown before.
    if (auto picture = LoadPictureFile(general.BackImage)) pnlBack->setPicture(*picture);
  } else {
    pnlBack->setPicture(QPixmap());
  }
  const QColor back = controls::ColorFromBgr(general.BackColor);
  pnlBack->setBackColor(back);
  const QColor text = controls::ColorFromBgr(general.FontColor);
  for (controls::Panel3D* panel : {pnlMemory, pnlTime, pnlDate}) panel->setForeColor(text);
  for (controls::Command3D* command : {cm3Alarm[0], cm3Exit, cm3Option}) command->setForeColor(text);
  if (auto code = RibbonStyleCode(settings_.record().Launch.ButtonStyle))
    for (auto* button : rbnIcon) button->setBevelStyle(*code);
  if (auto code = RibbonStyleCode(settings_.record().Page.ButtonStyle))
    for (int n = 1; n <= kPageCount; ++n) rbnPage[n]->setBevelStyle(*code);
}

void frmVesk::ShowPage(int page) {
  for (int i = 0; i < 10; ++i) {
    const int entry = EntryNumber(page, i);
    rbnIcon[i]->setPicture(EntryPicture(entry));
    rbnIcon[i]->setAccessibleName(QString::fromStdString(entries_.entry(entry).Title));
  }
}

void frmVesk::ShowPageFromList(int page) {
  for (int i = 0; i < 10; ++i) {
    const auto position = static_cast<std::size_t>(EntryNumber(page, i) - 1);
    rbnIcon[i]->setPicture(position < imlIconList.size() ? imlIconList[position] : QPixmap());
    rbnIcon[i]->setAccessibleName(QString::fromStdString(entries_.entry(EntryNumber(page, i)).Title));
  }
}

void frmVesk::LoadEntryIcon(int entry) {
  const auto position = std::min(static_cast<std::size_t>(entry - 1), imlIconList.size());
  imlIconList.insert(imlIconList.begin() + static_cast<std::ptrdiff_t>(position), EntryPicture(entry));
}

QPixmap frmVesk::EntryPicture(int entry) const {
  const LauncherEntry& e = entries_.entry(entry);
  return picIcon.Render(TrimBlanks(e.IconFileName), e.IconIndex);
}

void frmVesk::rbnPage_Click(int index, bool value) {
  if (!value) return;
  rbnPage[CurrentPage]->setPicture(imgRibet[0]);
  rbnPage[index]->setPicture(imgRibet[1]);
  CurrentPage = static_cast<std::int16_t>(index);
  rbnPage[index]->setValue(false);
  if (settings_.record().Page.PageChangeAccelerate == 1) {
    ShowPageFromList(CurrentPage);
  } else {
    ShowPage(CurrentPage);
  }
}

void frmVesk::rbnIcon_Click(int index, bool value) {
  if (!value) return;
  rbnIcon[index]->setValue(false);
  LaunchEntry(EntryNumber(CurrentPage, index));
}

void frmVesk::rbnIcon_MouseDown(int index, int button, int /*shift*/, int /*x*/, int /*y*/) {
  SelectedEntry = static_cast<std::int16_t>(EntryNumber(CurrentPage, index));
  if (button == controls::kRightButton) OpenRegistrationDialog();
}

bool frmVesk::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && PreviewKey(static_cast<const QKeyEvent&>(*event))) return true;
  return QWidget::eventFilter(watched, event);
}

void frmVesk::keyPressEvent(QKeyEvent* event) {
  if (!PreviewKey(*event)) QWidget::keyPressEvent(event);
}

bool frmVesk::PreviewKey(const QKeyEvent& key) {
  const int shift = controls::ShiftCode(key.modifiers());
  if (key.key() == Qt::Key_F12 && shift == 3) {
    Form_KeyDown(123, shift);
    return true;
  }
  if (key.key() == Qt::Key_F1 && shift == 0) {
    Form_KeyDown(112, shift);
    return true;
  }
  return false;
}

void frmVesk::Form_KeyDown(int keyCode, int shift) {
  if (keyCode == 123 && shift == 3) frmLog::ShowModal(this);
  if (keyCode == 112 && shift == 0) ShowHelpIndex();
}

}  // namespace vesk
