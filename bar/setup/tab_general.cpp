/*
 * Runs the page for the bar's font, colours and background picture, with a sample panel that
 * follows each change. The controls themselves hold the state: the font name and style are label
 * texts, the colours are label palettes, and save reads them back from there. A change made by
 * load, the choosers or the arrows goes into a control first, and a handler or the caller then
 * brings the sample up to date. Text boxes report changes by signal; labels do not, so
 * SetFontNameCaption and SetFontStyleCaption call the handlers themselves.
 */
#include "bar/setup/tab_general.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <vector>

#include "common/appearance.h"
#include "bar/setup/common_dialogs.h"
#include "bar/setup/font_chooser.h"
#include "bar/setup/setup_logic.h"
#include "bar/setup/tab_controls.h"
#include "platform/controls/color.h"
#include "platform/controls/panel3d.h"
#include "platform/controls/up_down.h"
#include "platform/system/twips.h"
#include "settings/settings.h"
#include "settings/value_io.h"

namespace vesk {
namespace {

using system::TwipsToPixelRect;

// Built at the first call and kept, so the captions stay in the language that was active then.
const std::vector<FileFilter>& PictureFilters() {
  static const std::vector<FileFilter> filters = {
      {QCoreApplication::translate("GeneralTab", "すべてのﾋﾟｸﾁｬﾌｧｲﾙ"), {"*.bmp", "*.gif", "*.jpg", "*.wmf", "*.emf", "*.ico", "*.cur"}},
      {QCoreApplication::translate("GeneralTab", "ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)"), {"*.bmp"}},
      {QCoreApplication::translate("GeneralTab", "GIFｲﾒｰｼﾞ(*.gif)"), {"*.gif"}},
      {QCoreApplication::translate("GeneralTab", "JPEGｲﾒｰｼﾞ(*.jpg,*.jpeg)"), {"*.jpg", "*.jpeg"}},
      {QCoreApplication::translate("GeneralTab", "ﾒﾀﾌｧｲﾙ(*.wmf,*.emf)"), {"*.wmf", "*.emf"}},
      {QCoreApplication::translate("GeneralTab", "ｱｲｺﾝ(*.ico,*.cur)"), {"*.ico", "*.cur"}},
      // Names here need no dot to be files.
      {QCoreApplication::translate("GeneralTab", "すべてのﾌｧｲﾙ(*.*)"), {"*"}},
  };
  return filters;
}

// The Window role is the one MakeValueLabel has the label fill itself with, so the colour seen is
// the colour read.
QColor SwatchColor(const QLabel* swatch) { return swatch->palette().color(QPalette::Window); }

// palette() gives a read-only reference; the change is made on a copy, which keeps the label's
// other colours.
void SetSwatchColor(QLabel* swatch, const QColor& color) {
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, color);
  swatch->setPalette(palette);
}

// The reverse of the ColorFromBgr calls in load, so an untouched colour goes back in the form it
// came in.
std::int32_t StoredColor(const QLabel* swatch) {
  return static_cast<std::int32_t>(controls::BgrFromColor(SwatchColor(swatch)));
}

}  // namespace

GeneralTab::GeneralTab() : SetupTab(QCoreApplication::translate("GeneralTab", "全体")) {}

void GeneralTab::makeControls() {
  fraFont = MakeFrame(this, QCoreApplication::translate("GeneralTab", "ﾌｫﾝﾄ"), TabRect(240, 480, 6015, 1695));
  // Inside a frame positions count from the frame's corner, hence TwipsToPixelRect here and
  // TabRect for the frame.
  lblFontName[0] = MakeLabel(fraFont, QCoreApplication::translate("GeneralTab", "ﾌｫﾝﾄ名："), TwipsToPixelRect(120, 360, 735, 195), true);
  lblFontName[1] = MakeValueLabel(fraFont, TwipsToPixelRect(960, 240, 2055, 375));
  lblFontStyle = MakeValueLabel(fraFont, TwipsToPixelRect(3120, 240, 1095, 375));
  cmdChange = MakeButton(fraFont, QCoreApplication::translate("GeneralTab", "ﾌｫﾝﾄ変更(&C)..."), TwipsToPixelRect(4320, 240, 1455, 375));
  connect(cmdChange, &QPushButton::clicked, this, &GeneralTab::cmdChange_Click);

  lblFontSize[0] = MakeLabel(fraFont, QCoreApplication::translate("GeneralTab", "  ｻｲｽﾞ："), TwipsToPixelRect(120, 720, 735, 195), true);
  txtFontSize = MakeTextBox(fraFont, TwipsToPixelRect(960, 720, 375, 375));
  // Only the arrows and the font chooser change the size.
  txtFontSize->setReadOnly(true);
  // textChanged also fires for setText, unlike textEdited. The box is read-only, so its changes
  // come from code and textEdited would miss them.
  connect(txtFontSize, &QLineEdit::textChanged, this, &GeneralTab::txtFontSize_Change);
  updFontSize = new controls::UpDown(fraFont);
  updFontSize->setGeometry(TwipsToPixelRect(1320, 720, 240, 375));
  connect(updFontSize, &controls::UpDown::UpClick, this, &GeneralTab::updFontSize_UpClick);
  connect(updFontSize, &controls::UpDown::DownClick, this, &GeneralTab::updFontSize_DownClick);
  chk3D = MakeCheckBox(fraFont, QCoreApplication::translate("GeneralTab", "3D表示"), TwipsToPixelRect(1920, 720, 1215, 375));
  // clicked does not fire when load sets the box, so load passes the 3D value to the sample
  // itself.
  connect(chk3D, &QCheckBox::clicked, this, &GeneralTab::chk3D_Click);

  lblFontColor[0] = MakeLabel(fraFont, QCoreApplication::translate("GeneralTab", "ｶﾗｰ："), TwipsToPixelRect(3360, 720, 615, 255));
  lblFontColor[1] = MakeValueLabel(fraFont, TwipsToPixelRect(3960, 720, 255, 375));
  cmdFontColor = MakeButton(fraFont, QCoreApplication::translate("GeneralTab", "ﾌｫﾝﾄ色変更(&R)..."), TwipsToPixelRect(4320, 720, 1455, 375));
  connect(cmdFontColor, &QPushButton::clicked, this, &GeneralTab::cmdFontColor_Click);

  pnlSample = new controls::Panel3D(fraFont);
  pnlSample->setGeometry(TwipsToPixelRect(240, 1200, 1320, 375));
  pnlSample->setCaption("Sample 012");

  fraBack = MakeFrame(this, QCoreApplication::translate("GeneralTab", "背景"), TabRect(240, 2280, 6015, 1335));
  lblBackColor[0] = MakeLabel(fraBack, QCoreApplication::translate("GeneralTab", "ｶﾗｰ："), TwipsToPixelRect(240, 240, 615, 255), true);
  lblBackColor[1] = MakeValueLabel(fraBack, TwipsToPixelRect(960, 240, 255, 375));
  cmdBackColor = MakeButton(fraBack, QCoreApplication::translate("GeneralTab", "背景色変更(&G)..."), TwipsToPixelRect(1320, 240, 1455, 375));
  connect(cmdBackColor, &QPushButton::clicked, this, &GeneralTab::cmdBackColor_Click);
  lblBackImage[2] = MakeLabel(fraBack, QCoreApplication::translate("GeneralTab", "ｲﾒｰｼﾞ："), TwipsToPixelRect(240, 720, 615, 255), true);
  txtBackImage = MakeTextBox(fraBack, TwipsToPixelRect(960, 720, 3255, 375));
  // Fires for typing, for the file chooser and for load alike, so the picture is loaded in one
  // place.
  connect(txtBackImage, &QLineEdit::textChanged, this, &GeneralTab::txtBackImage_Change);
  cmdBackImage = MakeButton(fraBack, QCoreApplication::translate("GeneralTab", "参照(&S)..."), TwipsToPixelRect(4320, 720, 1455, 375));
  connect(cmdBackImage, &QPushButton::clicked, this, &GeneralTab::cmdBackImage_Click);
}

void GeneralTab::load(const SettingsRecord& record) {
  const GeneralSettings& general = record.General;
  SetFontNameCaption(QString::fromStdString(general.FontName));
  txtFontSize->setText(QString::fromStdString(general.FontSize));
  SetSwatchColor(lblFontColor[1], controls::ColorFromBgr(general.FontColor));
  SetSwatchColor(lblBackColor[1], controls::ColorFromBgr(general.BackColor));
  SetCheckValue(chk3D, general.Font3D);
  // Only a stored 1 counts as set: bold 1 with italic 0 gives "Bold", and any other number reads
  // as off.
  SetFontStyleCaption(QString::fromStdString(FontStyleCaption(general.FontBold == 1, general.FontItalic == 1)));

  // The sample as the bar shows these settings.
  pnlSample->setFont(PanelFont(general, pnlSample->font()));
  // Taken from the record, not from the check box, which refuses values other than 0 and 1.
  pnlSample->setFont3D(general.Font3D);
  pnlSample->setForeColor(SwatchColor(lblFontColor[1]));
  pnlSample->setBackColor(SwatchColor(lblBackColor[1]));
  // The path box loads the sample's picture.
  txtBackImage->setText(QString::fromStdString(general.BackImage));
}

void GeneralTab::save(SettingsInput& input) const {
  GeneralInput& general = input.General;
  general.FontName = lblFontName[1]->text().toStdString();
  // The text itself is saved, so a fraction such as 10.5 is kept although the sample shows whole
  // points.
  general.FontSize = txtFontSize->text().toStdString();
  general.Font3D = CheckValue(chk3D);
  // The style caption tells both.
  const std::string style = lblFontStyle->text().toStdString();
  // No separate flags are kept, so the caption must be one that FontStyleCaption makes: "Regular"
  // gives 0 for both.
  general.FontBold = CaptionIsBold(style) ? 1 : 0;
  general.FontItalic = CaptionIsItalic(style) ? 1 : 0;
  general.FontColor = StoredColor(lblFontColor[1]);
  general.BackColor = StoredColor(lblBackColor[1]);
  // Trimmed in the same way as in txtBackImage_Change, so the saved path is the one the sample was
  // loaded from.
  general.BackImage = TrimBlanks(txtBackImage->text().toStdString());
}

// Does nothing for the same name, which spares the sample a font change; otherwise it does what a
// change signal would.
void GeneralTab::SetFontNameCaption(const QString& name) {
  if (lblFontName[1]->text() == name) return;
  lblFontName[1]->setText(name);
  lblFontName_Change();
}

// Set the style through here: text written straight into the label would be saved but would not
// reach the sample.
void GeneralTab::SetFontStyleCaption(const QString& style) {
  if (lblFontStyle->text() == style) return;
  lblFontStyle->setText(style);
  lblFontStyle_Change();
}

void GeneralTab::cmdChange_Click() {
  const std::string style = lblFontStyle->text().toStdString();
  // A box that holds no number opens the chooser at 10 points.
  const ChosenFont current{lblFontName[1]->text(), FontSizeNumber(txtFontSize->text().toStdString()).value_or(10),
                           CaptionIsBold(style), CaptionIsItalic(style)};
  const auto chosen = FontChooser::Choose(window(), current);
  // Cancelled: name, size and style all stay as they were.
  if (!chosen) return;
  SetFontNameCaption(chosen->family);
  // Number formatting drops needless zeros: 12.0 becomes "12" and 10.5 stays "10.5". The sample
  // follows through txtFontSize_Change.
  txtFontSize->setText(QString::number(chosen->points));
  SetFontStyleCaption(QString::fromStdString(FontStyleCaption(chosen->bold, chosen->italic)));
}

void GeneralTab::updFontSize_UpClick() {
  // No result means the press changes nothing. Otherwise the new text fires textChanged, which
  // resizes the sample.
  if (const auto size = FontSizeAfterArrow(txtFontSize->text().toStdString(), true))
    txtFontSize->setText(QString::fromStdString(*size));
}

void GeneralTab::updFontSize_DownClick() {
  if (const auto size = FontSizeAfterArrow(txtFontSize->text().toStdString(), false))
    txtFontSize->setText(QString::fromStdString(*size));
}

void GeneralTab::txtFontSize_Change() {
  // The box is narrow: it shows a size from its start ("10.5", not "0.5").
  txtFontSize->setCursorPosition(0);
  const auto points = WholeFontSize(txtFontSize->text().toStdString());
  // The sample keeps its last size when the box holds none that can be shown.
  if (!points) return;
  // Starts from the sample's present font and changes the size alone, so name and style set by the
  // other handlers survive.
  QFont font = pnlSample->font();
  // setPointSize takes whole numbers: a size of 12.3 is shown at 12 while the box keeps 12.3.
  font.setPointSize(*points);
  pnlSample->setFont(font);
}

void GeneralTab::lblFontName_Change() {
  QFont font = pnlSample->font();
  // Gives the sample a list of families for the one name, while the label and the saved setting
  // keep the name itself.
  font.setFamilies(FontFamiliesFor(lblFontName[1]->text()));
  pnlSample->setFont(font);
}

void GeneralTab::lblFontStyle_Change() {
  const std::string style = lblFontStyle->text().toStdString();
  QFont font = pnlSample->font();
  // Both are set each time, so going from "Bold Italic" to "Italic" also takes the bold off.
  font.setBold(CaptionIsBold(style));
  font.setItalic(CaptionIsItalic(style));
  pnlSample->setFont(font);
}

// Passes 0 or 1, the same form in which load hands over the stored value.
void GeneralTab::chk3D_Click() { pnlSample->setFont3D(CheckValue(chk3D)); }

void GeneralTab::cmdFontColor_Click() {
  // Opens at the present colour; no result leaves swatch and sample unchanged.
  const auto color = ChooseColor(window(), SwatchColor(lblFontColor[1]));
  if (!color) return;
  // The swatch is what save reads, and the sample is only its picture, so both must be set
  // together.
  SetSwatchColor(lblFontColor[1], *color);
  pnlSample->setForeColor(*color);
}

void GeneralTab::cmdBackColor_Click() {
  const auto color = ChooseColor(window(), SwatchColor(lblBackColor[1]));
  if (!color) return;
  // As with the font colour, leaving this out would show the new colour in the sample but save the
  // old one.
  SetSwatchColor(lblBackColor[1], *color);
  pnlSample->setBackColor(*color);
}

void GeneralTab::cmdBackImage_Click() {
  // The chooser gets the box's present text; a chosen path put into the box loads its picture
  // through txtBackImage_Change.
  if (const auto path =
          ChooseFileToOpen(window(), QCoreApplication::translate("GeneralTab", "ﾌｧｲﾙを開く"), PictureFilters(), txtBackImage->text()))
    txtBackImage->setText(*path);
}

void GeneralTab::txtBackImage_Change() {
  // Loaded as typed: a name of no file removes the picture, a file that is
  // no picture keeps the one shown.
  const std::string path = TrimBlanks(txtBackImage->text().toStdString());
  // With an error code, exists reports a failed lookup as false instead of throwing. That matters
  // here because half-typed paths are looked up at every change of the text.
  std::error_code error;
  if (path.empty() || !std::filesystem::exists(path, error)) {
    // A null pixmap stands for no picture.
    pnlSample->setPicture(QPixmap());
    return;
  }
  if (const auto picture = LoadPictureFile(path)) pnlSample->setPicture(*picture);
}

}  // namespace vesk
