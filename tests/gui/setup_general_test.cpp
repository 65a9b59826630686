// The settings dialog's tab "全体" on real widgets: the style caption, the
// size arrows and the font chooser, the colour and picture choosers, and
// the sample panel that mirrors every choice, with hostile picture files.
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <cstdlib>
#include <fstream>

#include "common/appearance.h"
#include "bar/setup/font_chooser.h"
#include "platform/controls/panel3d.h"
#include "platform/controls/up_down.h"
#include "tests/gui/file_chooser.h"
#include "tests/gui/setup_fixture.h"

namespace {

using namespace setuptest;
using testsupport::AcceptFile;
using testsupport::WithModal;

// Reads the palette's Window role, not painted pixels, so it holds only while the dialog colours
// its swatches through that role.
QColor SwatchColor(const QLabel* swatch) { return swatch->palette().color(QPalette::Window); }

// A picture file of one colour.
std::string Picture(const testsupport::PrivateRegistry& store, const char* name, QColor color, const char* format) {
  // The file lands in the test's private directory and is encoded by `format`, whatever suffix
  // `name` has. A failed save is reported but the path is still returned, so the caller goes on
  // without a usable picture.
  QImage image(6, 6, QImage::Format_RGB32);
  image.fill(color);
  const std::string path = (store.dir() / name).string();
  EXPECT_TRUE(image.save(QString::fromStdString(path), format));
  return path;
}

// One corner pixel is enough because the test pictures have a single colour. The panel must hold a
// picture: a null one has no pixel (0, 0), so check isNull() first where it may be missing.
QRgb SamplePicturePixel(const frmSetup& dialog) { return dialog.tabGeneral->pnlSample->picture().toImage().pixel(0, 0); }

// Within the few levels a JPEG changes.
bool Near(QRgb pixel, QColor color) {
  // Each channel may differ by at most 7: for a full 255, 248 passes and 247 does not. Alpha is
  // not compared.
  return std::abs(qRed(pixel) - color.red()) < 8 && std::abs(qGreen(pixel) - color.green()) < 8 &&
         std::abs(qBlue(pixel) - color.blue()) < 8;
}

TEST_F(SetupTest, StoredBoldAndItalicReadBoldItalicAndTheSampleFollows) {
  // SetUp has already started a bar on an empty tree, so these values count only once StartBar()
  // below replaces it with one that reads them.
  StoreNumber("General", "FontBold", 1);
  StoreNumber("General", "FontItalic", 1);
  // The size is stored as text, which lets it hold a half such as "10.5".
  StoreText("General", "FontSize", "12");
  StoreNumber("General", "Font3D", 1);
  // Stored colours keep red in the lowest byte: 0x0000C0 is red 0xC0, and 0x808000 is red 0, green
  // 0x80, blue 0x80, as the QColor checks below expect.
  StoreNumber("General", "FontColor", 0x0000C0);
  StoreNumber("General", "BackColor", 0x808000);
  StartBar();
  auto dialog = Open();
  EXPECT_EQ(dialog->tabGeneral->lblFontStyle->text(), "Bold Italic");
  EXPECT_EQ(dialog->tabGeneral->lblFontName[1]->text(), QString::fromUtf8("ＭＳ Ｐゴシック"));
  const QFont sample = dialog->tabGeneral->pnlSample->font();
  EXPECT_TRUE(sample.bold());
  EXPECT_TRUE(sample.italic());
  EXPECT_EQ(sample.pointSizeF(), 12);
  // The label shows the stored name, while the sample's font carries the list of families that
  // FontFamiliesFor gives for that name.
  EXPECT_EQ(sample.families(), FontFamiliesFor(QString::fromUtf8("ＭＳ Ｐゴシック")));
  EXPECT_EQ(dialog->tabGeneral->pnlSample->font3D(), 1);
  EXPECT_EQ(dialog->tabGeneral->pnlSample->foreColor(), QColor(0xC0, 0, 0));
  EXPECT_EQ(dialog->tabGeneral->pnlSample->backColor(), QColor(0, 0x80, 0x80));
  EXPECT_EQ(SwatchColor(dialog->tabGeneral->lblBackColor[1]), QColor(0, 0x80, 0x80));
  EXPECT_EQ(dialog->tabGeneral->pnlSample->caption(), "Sample 012");

  // Every change shows on the sample at once.
  Click(dialog->tabGeneral->chk3D);
  // Font3D was stored as 1, so a single click has to turn it off, without the renewal button being
  // pressed.
  EXPECT_EQ(dialog->tabGeneral->pnlSample->font3D(), 0);
}

TEST_F(SetupTest, AHalfSizeFromTheFontChooserIsKeptAndTheArrowsStepFromIt) {
  auto dialog = Open();
  EXPECT_EQ(dialog->tabGeneral->lblFontName[1]->text(), QString::fromUtf8("ＭＳ Ｐゴシック"));
  // The first callable opens the chooser, the second works on it while it is open. A failed ASSERT
  // in the second leaves only that lambda, and the checks after it still run.
  WithModal([&] { Click(dialog->tabGeneral->cmdChange); },
            [](QWidget* modal) {
              auto* chooser = qobject_cast<FontChooser*>(modal);
              ASSERT_NE(chooser, nullptr);
              // Row 1 is "Bold"; the rows run Regular, Bold, Italic, Bold Italic.
              chooser->lstStyle->setCurrentRow(1);
              chooser->cboSize->setCurrentText("10.5");
              Click(chooser->cmdOk);
            });
  EXPECT_EQ(dialog->tabGeneral->txtFontSize->text(), "10.5");
  EXPECT_EQ(dialog->tabGeneral->txtFontSize->cursorPosition(), 0) << "the narrow box shows the size from its start";
  EXPECT_EQ(dialog->tabGeneral->lblFontStyle->text(), "Bold");
  // The family was not changed: the stored name stays, not its substitute's.
  EXPECT_EQ(dialog->tabGeneral->lblFontName[1]->text(), QString::fromUtf8("ＭＳ Ｐゴシック"));
  EXPECT_TRUE(dialog->tabGeneral->pnlSample->font().bold());
  EXPECT_EQ(dialog->tabGeneral->pnlSample->font().pointSize(), 10);  // the sample rounds, halves to even
  // The renewal button writes the dialog's choices to the key tree, so the stored values can be
  // read only after it. The dialog stays usable for the arrow click below.
  dialog->cmdRenewal->click();
  EXPECT_EQ(StoredText("General", "FontSize"), "10.5");
  EXPECT_EQ(StoredText("General", "FontName"), "ＭＳ Ｐゴシック");
  EXPECT_EQ(StoredNumber("General", "FontBold"), 1);
  EXPECT_EQ(StoredNumber("General", "FontItalic"), 0);

  // From 10.5 the up arrow goes to the next whole size, 11, and not to 11.5.
  QTest::mouseClick(dialog->tabGeneral->updFontSize->upButton(), Qt::LeftButton);
  EXPECT_EQ(dialog->tabGeneral->txtFontSize->text(), "11");
  EXPECT_EQ(dialog->tabGeneral->pnlSample->font().pointSize(), 11);
}

// The style caption says what is stored: "Bold" and "Italic" in it.
TEST_F(SetupTest, TheStyleCaptionIsStoredAsBoldAndItalic) {
  auto dialog = Open();
  struct Style {
    int row;
    const char* caption;
    int bold, italic;
  };
  // The rows are ordered so that each style differs from the one before it in at least one flag; a
  // pass that stored nothing would be caught by the previous pass's values.
  for (const Style& style : {Style{2, "Italic", 0, 1}, Style{3, "Bold Italic", 1, 1}, Style{0, "Regular", 0, 0},
                             Style{1, "Bold", 1, 0}}) {
    WithModal([&] { Click(dialog->tabGeneral->cmdChange); },
              [&](QWidget* modal) {
                auto* chooser = qobject_cast<FontChooser*>(modal);
                ASSERT_NE(chooser, nullptr);
                chooser->lstStyle->setCurrentRow(style.row);
                Click(chooser->cmdOk);
              });
    EXPECT_EQ(dialog->tabGeneral->lblFontStyle->text(), style.caption);
    dialog->cmdRenewal->click();
    EXPECT_EQ(StoredNumber("General", "FontBold"), style.bold) << style.caption;
    EXPECT_EQ(StoredNumber("General", "FontItalic"), style.italic) << style.caption;
    // The running bar's own record must follow too, not just the key tree.
    EXPECT_EQ(bar_->settings().record().General.FontBold, style.bold) << style.caption;
    EXPECT_EQ(bar_->settings().record().General.FontItalic, style.italic) << style.caption;
  }
}

TEST_F(SetupTest, TheSizeArrowsStopAt3And30) {
  auto dialog = Open();
  QToolButton* up = dialog->tabGeneral->updFontSize->upButton();
  QToolButton* down = dialog->tabGeneral->updFontSize->downButton();
  // A fresh dialog starts at 10, so 20 steps reach 30 and the other five clicks must have no
  // effect. On the way down 27 steps reach 3 and three clicks are left over.
  for (int i = 0; i < 25; ++i) QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_EQ(dialog->tabGeneral->txtFontSize->text(), "30");
  for (int i = 0; i < 30; ++i) QTest::mouseClick(down, Qt::LeftButton);
  EXPECT_EQ(dialog->tabGeneral->txtFontSize->text(), "3");
  EXPECT_EQ(dialog->tabGeneral->pnlSample->font().pointSize(), 3);
}

TEST_F(SetupTest, TheFontChooserOffersJapaneseFontsFirstAndStartsAtTheSubstitute) {
  // The made-up family is in no font list, so the chooser can only start at its substitute.
  // IPAGothic must be installed, and the substitution stays in force for the rest of the process.
  QFont::insertSubstitution("Vesk Test Form Font", "IPAGothic");
  const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
  // With no Japanese family the loop below could not show any ordering.
  ASSERT_FALSE(japanese.isEmpty());
  FontChooser chooser(nullptr, {"Vesk Test Form Font", 12, false, true});
  for (int row = 0; row < chooser.lstFamily->count(); ++row) {
    // Checks both directions: with two Japanese families, rows 0 and 1 must be among them and no
    // later row may be.
    const bool canShowJapanese = japanese.contains(chooser.lstFamily->item(row)->text());
    EXPECT_EQ(canShowJapanese, row < japanese.size()) << chooser.lstFamily->item(row)->text().toStdString();
  }
  EXPECT_EQ(chooser.lstFamily->count(), QFontDatabase::families().size());
  EXPECT_EQ(chooser.lstFamily->currentItem()->text(), "IPAGothic");
  const auto current = chooser.Current();
  ASSERT_TRUE(current);
  // Unchanged, the family keeps the name it came with, not its substitute's.
  EXPECT_EQ(current->family, "Vesk Test Form Font");
  EXPECT_EQ(current->points, 12);
  EXPECT_FALSE(current->bold);
  EXPECT_TRUE(current->italic);
  QStringList styles;
  for (int row = 0; row < chooser.lstStyle->count(); ++row) styles << chooser.lstStyle->item(row)->text();
  EXPECT_EQ(styles, (QStringList{"Regular", "Bold", "Italic", "Bold Italic"}));

  // A size it cannot take leaves OK off.
  chooser.cboSize->setCurrentText("");
  EXPECT_FALSE(chooser.cmdOk->isEnabled());
  // Current() gives nothing while the size is unusable, so it may be dereferenced only when OK is
  // enabled.
  EXPECT_FALSE(chooser.Current());
  chooser.cboSize->setCurrentText("36");
  EXPECT_TRUE(chooser.cmdOk->isEnabled());
  // These are numbers, but above the limit: 73 is refused while 72, tried next, is taken.
  for (const char* unreadable : {"73", "500", "999"}) {
    chooser.cboSize->setCurrentText(unreadable);
    EXPECT_FALSE(chooser.cmdOk->isEnabled()) << unreadable;
  }
  chooser.cboSize->setCurrentText("72");
  EXPECT_TRUE(chooser.cmdOk->isEnabled());
  // Picks a row other than the current one, so that the selection really changes; this needs at
  // least two families. From then on Current() reports the list's own name instead of the one
  // passed in.
  const int another = chooser.lstFamily->currentRow() == 0 ? 1 : 0;
  chooser.lstFamily->setCurrentRow(another);
  EXPECT_EQ(chooser.Current()->family, chooser.lstFamily->item(another)->text());
  // The second list sets the order at the front: C, then A. X is dropped because the first list
  // lacks it, and B and D follow in their old order.
  EXPECT_EQ(FamiliesJapaneseFirst({"A", "B", "C", "D"}, {"C", "X", "A"}), (QStringList{"C", "A", "B", "D"}));
}

TEST_F(SetupTest, CancellingTheChoosersChangesNothing) {
  auto dialog = Open();
  const QColor font = SwatchColor(dialog->tabGeneral->lblFontColor[1]);
  const QColor back = SwatchColor(dialog->tabGeneral->lblBackColor[1]);
  // Green is picked before cancelling, so a choice that leaked through would show in the swatches
  // compared below.
  for (QPushButton* button : {dialog->tabGeneral->cmdFontColor, dialog->tabGeneral->cmdBackColor}) ChooseColorWith(button, Qt::green, false);
  WithModal([&] { Click(dialog->tabGeneral->cmdChange); },
            [](QWidget* modal) {
              auto* chooser = qobject_cast<FontChooser*>(modal);
              ASSERT_NE(chooser, nullptr);
              chooser->cboSize->setCurrentText("20");
              Click(chooser->cmdCancel);
            });
  WithModal([&] { Click(dialog->tabGeneral->cmdBackImage); }, [](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  EXPECT_EQ(SwatchColor(dialog->tabGeneral->lblFontColor[1]), font);
  EXPECT_EQ(SwatchColor(dialog->tabGeneral->lblBackColor[1]), back);
  EXPECT_EQ(dialog->tabGeneral->pnlSample->backColor(), back);
  EXPECT_EQ(dialog->tabGeneral->txtFontSize->text(), "10");
  EXPECT_EQ(dialog->tabGeneral->txtBackImage->text(), "");
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SetupTest, ThePictureChooserOffersTheSevenFiltersAndFillsTheFullPath) {
  const std::string red = Picture(store_, "red.bmp", Qt::red, "BMP");
  const std::string blue = Picture(store_, "blue.jpg", Qt::blue, "JPG");
  auto dialog = Open();
  // Setting the text alone loads the picture. The path also decides where the chooser opens, which
  // is checked below against the folder of red.bmp.
  dialog->tabGeneral->txtBackImage->setText(QString::fromStdString(red));
  EXPECT_EQ(SamplePicturePixel(*dialog), QColor(Qt::red).rgb());
  QStringList shown;
  WithModal([&] { Click(dialog->tabGeneral->cmdBackImage); },
            [&](QWidget* modal) {
              auto* chooser = qobject_cast<QFileDialog*>(modal);
              ASSERT_NE(chooser, nullptr);
              EXPECT_EQ(chooser->windowTitle(), QString::fromUtf8("ﾌｧｲﾙを開く"));
              EXPECT_EQ(chooser->directory().absolutePath().toStdString(), store_.dir().string());
              // "fileTypeCombo" is the object name inside Qt's own file dialog. A native dialog
              // has no such child; `shown` would stay empty and the comparison after closing would
              // fail.
              for (auto* types : chooser->findChildren<QComboBox*>("fileTypeCombo"))
                for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
              AcceptFile(*chooser, "blue.jpg");
            });
  EXPECT_EQ(shown, (QStringList{QString::fromUtf8("すべてのﾋﾟｸﾁｬﾌｧｲﾙ"), QString::fromUtf8("ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)"),
                                QString::fromUtf8("GIFｲﾒｰｼﾞ(*.gif)"), QString::fromUtf8("JPEGｲﾒｰｼﾞ(*.jpg,*.jpeg)"),
                                QString::fromUtf8("ﾒﾀﾌｧｲﾙ(*.wmf,*.emf)"), QString::fromUtf8("ｱｲｺﾝ(*.ico,*.cur)"),
                                QString::fromUtf8("すべてのﾌｧｲﾙ(*.*)")}));
  EXPECT_EQ(dialog->tabGeneral->txtBackImage->text().toStdString(), blue);
  // JPEG is lossy, so the blue is compared with a tolerance, unlike the red bitmap above.
  EXPECT_TRUE(Near(SamplePicturePixel(*dialog), Qt::blue));
}

// Typed paths load at once: a missing file removes the picture, a file that
// is no readable picture keeps the one shown, and none of them can hang the
// dialog or make it read without bound.
TEST_F(SetupTest, ThePathBoxLoadsThePictureAsTypedAndSurvivesHostileFiles) {
  const std::string red = Picture(store_, "red.png", Qt::red, "PNG");
  const std::string fifo = (store_.dir() / "fifo.png").string();
  // Opening a pipe for reading normally blocks until a writer appears, and none ever does here.
  // Had it not been created, the path would count as missing, which removes the picture instead of
  // keeping it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string text = (store_.dir() / "text.png").string();
  std::ofstream(text) << "not a picture\n";
  const std::string large = (store_.dir() / "large.bmp").string();
  // The copy begins as a valid PNG and is grown to one byte over the limit, so its size is the
  // reason to refuse it.
  std::filesystem::copy_file(red, large);
  std::filesystem::resize_file(large, kLargestPictureFile + 1);
  // A PNG header that claims 60000 × 60000 pixels, more than the toolkit decodes.
  const std::string huge = (store_.dir() / "huge.png").string();
  {
    // The inner block closes the stream, so the bytes are on disk before the dialog reads the
    // file.
    std::ofstream out(huge, std::ios::binary);
    const unsigned char header[] = {0x89, 'P',  'N',  'G',  0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0,    0,    0xEA, 0x60, 0,    0,    0xEA, 0x60, 8, 6, 0, 0,  0,   0x7A, 0x4F, 0x1B, 0x9E};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
  }

  auto dialog = Open();
  Type(dialog->tabGeneral->txtBackImage, QString::fromStdString(red));
  EXPECT_EQ(SamplePicturePixel(*dialog), QColor(Qt::red).rgb());
  // The red picture is never loaded again between passes, so each path must leave it in place.
  // /dev/zero has no end, and the last entry is a folder.
  for (const std::string& hostile : {fifo, text, large, huge, std::string("/dev/zero"), store_.dir().string()}) {
    Type(dialog->tabGeneral->txtBackImage, QString::fromStdString(hostile));
    // Has to stop the test: the pixel read on the next line needs a picture.
    ASSERT_FALSE(dialog->tabGeneral->pnlSample->picture().isNull()) << hostile;
    EXPECT_EQ(SamplePicturePixel(*dialog), QColor(Qt::red).rgb()) << hostile;
  }
  // The blanks around the path are deliberate: the stored value must come out trimmed, and the bar
  // must end up with no picture either.
  const std::string missing = "  " + (store_.dir() / "gone.png").string() + " ";
  Type(dialog->tabGeneral->txtBackImage, QString::fromStdString(missing));
  EXPECT_TRUE(dialog->tabGeneral->pnlSample->picture().isNull());
  dialog->cmdRenewal->click();
  EXPECT_EQ(StoredText("General", "BackImage"), TrimBlanks(missing));
  EXPECT_TRUE(bar_->pnlBack->picture().isNull());
}

}  // namespace
