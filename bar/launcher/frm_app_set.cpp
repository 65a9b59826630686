/*
 * Builds a dialog over one launcher entry, copies the entry into its boxes and hands the boxes
 * back to the launcher to be stored. The icon tab hangs on the icon file box: a change of its text
 * runs iconSet, which counts the file's icons, sets the slider's range and draws the preview,
 * while a move of the slider only redraws the preview. The choosers fill boxes and store nothing;
 * storing goes through cmdRenew_Click, which OK and Esc reach too.
 */
#include "bar/launcher/frm_app_set.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <algorithm>
#include <filesystem>

#include "bar/launcher/entry_from_file.h"
#include "common/entry_icon.h"
#include "common/appearance.h"
#include "bar/launcher/launcher_grid.h"
#include "platform/shell/shell.h"
#include "platform/system/twips.h"
#include "platform/system/window_utils.h"
#include "settings/launcher_entries.h"
#include "settings/value_io.h"

namespace vesk {
namespace {

using system::TwipsToPixelRect;

// Captions and patterns alternate, parted by bars, so a translation has to keep the bars and their
// order. The text is only marked here; translate() looks it up when a chooser is opened.
constexpr char kProgramFilter[] = QT_TRANSLATE_NOOP(
    "frmAppSet",
    "実行可能形式ﾌｧｲﾙ(*.exe;*.com;*.bat;*.pif)|*.EXE;*.COM;*.BAT;*.PIF"
    "|ﾃﾞｽｸﾄｯﾌﾟｴﾝﾄﾘ(*.desktop)|*.desktop|全てのﾌｧｲﾙ(*)|*");
constexpr char kIconFilter[] = QT_TRANSLATE_NOOP(
    "frmAppSet", "ｱｲｺﾝﾌｧｲﾙ(*.ico;*.icl)|*.ICO;*.ICL|exeﾌｧｲﾙ(*.exe)|*.EXE|dllﾌｧｲﾙ(*.dll)|*.DLL|全てのﾌｧｲﾙ(*.*)|*.*");
constexpr char kOpenTitle[] = QT_TRANSLATE_NOOP("frmAppSet", "ﾌｧｲﾙを開く");
// Each box carries its own typing limit under this property, because maxLength moves with longer
// texts and no longer tells the limit.
constexpr char kLimitProperty[] = "typingLimit";
// In logical pixels; equals the side of picIcon, 660 twips at 15 to the pixel.
constexpr int kPreviewSide = 44;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, double left, double top) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->move(TwipsToPixelRect(left, top, 0, 0).topLeft());
  label->adjustSize();
  return label;
}

// Typing stops at the limit; a longer text set by the program is kept whole.
QLineEdit* MakeBox(QWidget* parent, const char* name, int limit, double left, double top) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setGeometry(TwipsToPixelRect(left, top, 3375, 375));
  box->setProperty(kLimitProperty, limit);
  box->setMaxLength(limit);
  // textEdited comes from the user's edits, not from setText. With a limit of 100 and a stored
  // text of 130, deleting 10 characters lowers the maximum to 120: the text can shrink but not
  // grow back. From 100 down the limit itself holds.
  QObject::connect(box, &QLineEdit::textEdited, box, [box, limit] {
    box->setMaxLength(std::max<int>(limit, static_cast<int>(box->text().size())));
  });
  return box;
}

void SetBoxText(QLineEdit* box, const QString& text) {
  const int limit = box->property(kLimitProperty).toInt();
  // The maximum is set before the text, since QLineEdit cuts a text to its maxLength. With a limit
  // of 100, a text of 150 raises the maximum to 150, and a later short text brings it back to 100.
  box->setMaxLength(std::max<int>(limit, static_cast<int>(text.size())));
  box->setText(text);
}

void SetBoxText(QLineEdit* box, const std::string& text) { SetBoxText(box, QString::fromStdString(text)); }

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, double left, double top) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(TwipsToPixelRect(left, top, 1335, 375));
  button->setAutoDefault(false);  // Enter presses nothing here
  return button;
}

}  // namespace

// The dialog keeps a reference to the launcher, which must outlive it. SelectedEntry has to be set
// beforehand: its number is copied once, so a later change of the launcher's selection does not
// redirect an open dialog.
frmAppSet::frmAppSet(LauncherGrid& launcher)
    : QDialog(launcher.window(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      launcher_(launcher),
      entry_(launcher.SelectedEntry) {
  setWindowTitle(QCoreApplication::translate("frmAppSet", "ｱﾌﾟﾘｹｰｼｮﾝ登録設定"));
  // The form's size holds every control with its margins: it is the client area.
  setFixedSize(TwipsToPixelRect(0, 0, 5550, 3585).size());
  // Set before the controls are made: they inherit the font, and MakeLabel fits each label to its
  // caption at once.
  setFont(FormFont(9.75));

  tabAppDef = new QTabWidget(this);
  tabAppDef->setObjectName("tabAppDef");
  tabAppDef->setGeometry(TwipsToPixelRect(120, 120, 5295, 2895));
  // The pages start without a parent; addTab gives them to the tab control, which then owns them
  // and the controls on them.
  auto* application = new QWidget;
  auto* icon = new QWidget;
  tabAppDef->addTab(application, QCoreApplication::translate("frmAppSet", "ｱﾌﾟﾘｹｰｼｮﾝ"));
  tabAppDef->addTab(icon, QCoreApplication::translate("frmAppSet", "ｱｲｺﾝ"));

  // Places are the form's, measured from the tab control's corner;
  // PlaceTabPages moves them onto the pages once the pages are laid out.
  lblTitle = MakeLabel(application, "lblTitle", QCoreApplication::translate("frmAppSet", "ﾀｲﾄﾙ(&T)"), 120, 480);
  txtTitle = MakeBox(application, "txtTitle", 100, 240, 720);
  cmdClear = MakeButton(application, "cmdClear", QCoreApplication::translate("frmAppSet", "ｸﾘｱ(&C)"), 3720, 720);
  lblCommand = MakeLabel(application, "lblCommand", QCoreApplication::translate("frmAppSet", "ｺﾏﾝﾄﾞﾗｲﾝ(&L)"), 120, 1200);
  cmdRef = MakeButton(application, "cmdRef", QCoreApplication::translate("frmAppSet", "参照(&R)..."), 3720, 1200);
  txtCommand = MakeBox(application, "txtCommand", 480, 240, 1440);
  cmdPath = MakeButton(application, "cmdPath", QCoreApplication::translate("frmAppSet", "ﾊﾟｽ変更(&P)..."), 3720, 1680);
  lblPath = MakeLabel(application, "lblPath", QCoreApplication::translate("frmAppSet", "起動時のﾊﾟｽ(&P)"), 120, 1920);
  txtPath = MakeBox(application, "txtPath", 256, 240, 2160);
  // A label's & key moves the focus to its buddy, so Alt+T leads to the title box.
  lblTitle->setBuddy(txtTitle);
  lblCommand->setBuddy(txtCommand);
  lblPath->setBuddy(txtPath);

  lblIconFIle = MakeLabel(icon, "lblIconFIle", QCoreApplication::translate("frmAppSet", "ｱｲｺﾝﾌｧｲﾙ名(&I)"), 120, 600);
  txtIconFile = MakeBox(icon, "txtIconFile", 256, 240, 840);
  cmdIconRef = MakeButton(icon, "cmdIconRef", QCoreApplication::translate("frmAppSet", "参照(&R)..."), 3720, 840);
  lblIconSel = MakeLabel(icon, "lblIconSel", QCoreApplication::translate("frmAppSet", "ｱｲｺﾝの選択(&S)"), 120, 1440);
  sldIcon = new QSlider(Qt::Horizontal, icon);
  sldIcon->setObjectName("sldIcon");
  sldIcon->setGeometry(TwipsToPixelRect(120, 1680, 1695, 495));
  sldIcon->setMinimum(0);
  sldIcon->setTickPosition(QSlider::TicksBelow);
  picIcon = new QLabel(icon);
  picIcon->setObjectName("picIcon");
  picIcon->setGeometry(TwipsToPixelRect(2040, 1680, 660, 660));  // 44 × 44
  lblIconNum = new QLabel(icon);
  lblIconNum->setObjectName("lblIconNum");
  lblIconNum->setGeometry(TwipsToPixelRect(240, 2280, 1695, 255));
  lblIconFIle->setBuddy(txtIconFile);
  lblIconSel->setBuddy(sldIcon);

  cmdOk = MakeButton(this, "cmdOk", "OK", 1200, 3120);
  cmdCancel = MakeButton(this, "cmdCancel", QCoreApplication::translate("frmAppSet", "ｷｬﾝｾﾙ"), 2640, 3120);
  cmdRenew = MakeButton(this, "cmdRenew", QCoreApplication::translate("frmAppSet", "更新(&A)"), 4080, 3120);

  connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
  connect(cmdRef, &QPushButton::clicked, this, [this] { cmdRef_Click(); });
  connect(cmdPath, &QPushButton::clicked, this, [this] { cmdPath_Click(); });
  connect(cmdIconRef, &QPushButton::clicked, this, [this] { cmdIconRef_Click(); });
  connect(cmdRenew, &QPushButton::clicked, this, [this] { cmdRenew_Click(); });
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(sldIcon, &QSlider::valueChanged, this, [this] { sldIcon_Change(); });
  // textChanged, unlike textEdited, also reports texts set by the program, so a chosen file
  // refreshes the preview just as a typed one does.
  connect(txtIconFile, &QLineEdit::textChanged, this, [this] { iconSet(0); });

  // Last, as it needs every control, and the connections above are already live while it fills the
  // boxes.
  Form_Load();
}

void frmAppSet::Form_Load() {
  const LauncherEntry& entry = launcher_.entries().entry(entry_);
  SetBoxText(txtTitle, entry.Title);
  SetBoxText(txtCommand, entry.Command);
  SetBoxText(txtPath, entry.Path);
  SetBoxText(txtIconFile, entry.IconFileName);
  // Must follow the icon file box, whose change has just run iconSet(0); this call selects the
  // stored icon instead. When the entry has no icon file the box does not change and no signal
  // comes, so the preview is first made here.
  iconSet(entry.IconIndex);
  txtTitle->setFocus();
}

void frmAppSet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // After the base class, and before the dialog is painted, so the controls are not seen at their
  // unshifted places.
  PlaceTabPages();
  system::CenterForm(this);
}

// The tab pages are laid out when the tab control is first shown; only then
// is it known how far a page lies from the control's corner.
void frmAppSet::PlaceTabPages() {
  if (placed_) return;
  // The shift is relative to the current places, so a second run, on a later show, would move the
  // controls again.
  placed_ = true;
  for (int i = 0; i < tabAppDef->count(); ++i) {
    QWidget* page = tabAppDef->widget(i);
    // Example: with a page lying 24 pixels below the control's corner, the title label at 480
    // twips, or 32 pixels, moves to 8 on the page and so appears at 32 from the corner.
    const QPoint offset = page->mapTo(tabAppDef, QPoint(0, 0));
    // Direct children only: a widget inside a control is placed relative to that control and moves
    // along with it.
    for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      control->move(control->pos() - offset);
  }
}

void frmAppSet::keyPressEvent(QKeyEvent* event) {
  // QDialog closes on a plain Esc; returning here keeps the dialog open. Esc with a modifier goes
  // on to the base class.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    cmdRenew->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmAppSet::ClearPreview() {
  const qreal ratio = devicePixelRatioF();
  // Sized in device pixels, so icons stay sharp on scaled screens: at a ratio of 1.5 the image is
  // 66 × 66 and still shows as 44 × 44.
  preview_ = QImage(QSize(kPreviewSide, kPreviewSide) * ratio, QImage::Format_ARGB32_Premultiplied);
  preview_.setDevicePixelRatio(ratio);
  preview_.fill(palette().color(QPalette::Button));
  picIcon->setPixmap(QPixmap::fromImage(preview_));
}

void frmAppSet::DrawPreview(int iconIndex) {
  // Paints over whatever preview_ holds, so ClearPreview has to run first.
  DrawEntryIcon(preview_, txtIconFile->text().toStdString(), static_cast<std::int16_t>(iconIndex), 1);
  picIcon->setPixmap(QPixmap::fromImage(preview_));
}

void frmAppSet::iconSet(int iconIndex) {
  // The preview is drawn once, here: the slider's own change would draw it
  // a second time over the first, and a half-transparent icon darker.
  const QSignalBlocker quiet(sldIcon);
  ClearPreview();
  const std::string file = txtIconFile->text().toStdString();
  // A name made only of blanks counts as no file. The slider is disabled but keeps its value on
  // this path.
  if (TrimBlanks(file).empty()) {
    sldIcon->setEnabled(false);
    lblIconNum->clear();
    return;
  }
  const int count = CountEntryIcons(file);
  // With no icon or a single one there is nothing to choose, so the slider rests at 0 and is
  // disabled; only the single icon is drawn.
  if (count < 2) {
    sldIcon->setRange(0, 1);
    sldIcon->setValue(0);
    sldIcon->setEnabled(false);
    if (count == 1) {
      DrawPreview(iconIndex);
      lblIconNum->setText(QCoreApplication::translate("frmAppSet", "1個あります"));
    } else {
      lblIconNum->setText(QCoreApplication::translate("frmAppSet", "ｱｲｺﾝはありません"));
    }
    return;
  }
  sldIcon->setEnabled(true);
  // The range comes before the value, because a slider clamps to the range it has: after a file
  // with one icon the maximum is 1, and index 3 would be cut to 1.
  sldIcon->setMaximum(count - 1);
  // A stored number beyond the file's icons selects its last one.
  sldIcon->setValue(iconIndex);
  lblIconNum->setText(QString::number(count) + QCoreApplication::translate("frmAppSet", "個あります"));
  // Reads the slider back instead of using iconIndex, which may have been clamped: with 5 icons
  // and a stored 7, icon 4 is drawn, the same one that an update would store.
  DrawPreview(sldIcon->value());
}

void frmAppSet::sldIcon_Change() {
  // The new icon would otherwise be painted over the previous one.
  ClearPreview();
  DrawPreview(sldIcon->value());
}

void frmAppSet::cmdClear_Click() {
  for (QLineEdit* box : {txtTitle, txtCommand, txtPath, txtIconFile}) box->clear();
  // iconSet does not touch the slider's value when no file is named, so it is zeroed here; an
  // update would otherwise store the old index with the empty file name.
  sldIcon->setValue(0);
  // Runs after the slider, whose change redraws the preview, and leaves it bare with no count
  // shown.
  iconSet(0);
}

// A cancelled chooser leaves every box as it was.
void frmAppSet::cmdRef_Click() {
  // cmnDlg is one object for all three choosers and keeps what was set last, so each handler sets
  // the fields it relies on.
  cmnDlg.DialogTitle = QCoreApplication::translate("frmAppSet", kOpenTitle);
  cmnDlg.Filter = QCoreApplication::translate("frmAppSet", kProgramFilter);
  // This system's programs have no extension: the first entry lists them too.
  cmnDlg.FirstFilterAlsoShows = [](const QString& path) { return shell::IsProgramFile(path.toStdString()); };
  // FileName works both ways: it goes in as the current command and comes back as the chosen file.
  cmnDlg.FileName = txtCommand->text();
  if (!cmnDlg.ShowOpen(this)) return;
  const std::string name = cmnDlg.FileName.toStdString();
  const LauncherEntry chosen = EntryForFile(name);
  SetBoxText(txtTitle, chosen.Title);
  SetBoxText(txtCommand, chosen.Command);
  SetBoxText(txtPath, chosen.Path);
  // If the text differs, this already runs iconSet(0) through textChanged.
  SetBoxText(txtIconFile, chosen.IconFileName);
  if (std::filesystem::path(name).filename() != launcher_.entries().entry(entry_).IconFileName) {
    sldIcon->setValue(0);
    ClearPreview();
    iconSet(0);
  }
}

void frmAppSet::cmdPath_Click() {
  cmnDlg.Filter.clear();
  cmnDlg.InitDir = txtPath->text();
  cmnDlg.DialogTitle = QCoreApplication::translate("frmAppSet", "ﾊﾟｽを変更する");
  if (!cmnDlg.ShowFolder(this)) return;
  // ShowFolder returns the chosen folder in FileName, as ShowOpen does a file.
  SetBoxText(txtPath, cmnDlg.FileName);
}

void frmAppSet::cmdIconRef_Click() {
  cmnDlg.DialogTitle = QCoreApplication::translate("frmAppSet", kOpenTitle);
  cmnDlg.Filter = QCoreApplication::translate("frmAppSet", kIconFilter);
  // Drops the test that cmdRef_Click may have left, so programs are not listed among the icon
  // files.
  cmnDlg.FirstFilterAlsoShows = {};
  // A bare file name, or an empty box, has no parent and gives an empty InitDir.
  cmnDlg.InitDir = QString::fromStdString(std::filesystem::path(txtIconFile->text().toStdString()).parent_path());
  if (!cmnDlg.ShowOpen(this)) return;
  SetBoxText(txtIconFile, cmnDlg.FileName);
  // The box signals only when its text differs; this call also returns the slider to the first
  // icon when the same file is chosen again.
  iconSet(0);
}

// Takes the boxes exactly as they stand, surrounding blanks included; LauncherGrid trims command,
// folder and icon file when it uses them.
void frmAppSet::cmdRenew_Click() {
  // A store that fails says so; the boxes keep what was typed.
  launcher_.StoreRegisteredEntry(entry_, {.Title = txtTitle->text().toStdString(),
                                     .Command = txtCommand->text().toStdString(),
                                     .Path = txtPath->text().toStdString(),
                                     .IconFileName = txtIconFile->text().toStdString(),
                                     .IconIndex = static_cast<std::int16_t>(sldIcon->value())});
}

void frmAppSet::cmdOk_Click() {
  cmdRenew_Click();
  // Closes whatever the store's outcome, since cmdRenew_Click returns none.
  accept();
}

}  // namespace vesk
