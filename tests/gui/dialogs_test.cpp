// The about box, the debug log window and the pictures compiled into the
// programs, on real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "bar/dialogs/frm_about.h"
#include "bar/dialogs/frm_log.h"
#include "platform/system/twips.h"
#include "settings/debug_log.h"
#include "tests/gui/modal.h"

namespace {

using vesk::system::TwipsToPixelRect;
using vesk::frmAbout;
using vesk::frmLog;
using testsupport::WithModal;

// Font checks compare with this requested family name. The substitution made in SetUp affects
// which font is drawn, not what family() returns.
const QString kFormFont = QString::fromUtf8("ＭＳ Ｐゴシック");

// Counts fully opaque pixels only, so a colour stored under a transparent pixel is not taken as
// visible. Stops at the first match.
bool Contains(const QImage& image, const QColor& color) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).alpha() == 255 && image.pixelColor(x, y).rgb() == color.rgb())
        return true;
  return false;
}

// --- pictures ---------------------------------------------------------------

struct PictureCase {
  const char* path;
  int size;
  // One row checks one required colour; a picture with several required colours has several rows.
  QColor mustContain;
  std::optional<QColor> mustLack;
};

TEST(ResourcesTest, PicturesLoadWithTheirSizeAndColours) {
  // The two markers and the two bells differ in the colours they must lack: dark blue is missing
  // from the "other" marker and yellow from the silent bell. A pair of pictures swapped by mistake
  // would fail here.
  const PictureCase cases[] = {
      {":/vesk/ribet_current.xpm", 4, QColor(0, 0, 132), QColor(198, 198, 198)},
      {":/vesk/ribet_current.xpm", 4, QColor(255, 255, 255), std::nullopt},
      {":/vesk/ribet_other.xpm", 4, QColor(198, 198, 198), QColor(0, 0, 132)},
      {":/vesk/ribet_other.xpm", 4, QColor(132, 132, 132), std::nullopt},
      {":/vesk/ribet_other.xpm", 4, QColor(255, 255, 255), std::nullopt},
      {":/vesk/bell_off.xpm", 12, QColor(255, 255, 255), QColor(255, 255, 0)},
      {":/vesk/bell_off.xpm", 12, QColor(128, 128, 128), std::nullopt},
      {":/vesk/bell_on.xpm", 12, QColor(255, 255, 0), std::nullopt},
      {":/vesk/bell_on.xpm", 12, QColor(255, 255, 255), std::nullopt},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.path);
    const QPixmap picture(c.path);
    // A wrong resource path does not raise an error but gives a null pixmap, so this is where a
    // missing picture shows up.
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(c.size, c.size));
    const QImage image = picture.toImage();
    EXPECT_TRUE(Contains(image, c.mustContain)) << c.mustContain.name().toStdString();
    if (c.mustLack) {
      EXPECT_FALSE(Contains(image, *c.mustLack)) << c.mustLack->name().toStdString();
    }
  }
}

TEST(ResourcesTest, BellsOnAWhiteGroundAndMarkersWithOpaqueCentres) {
  for (const char* bell : {":/vesk/bell_off.xpm", ":/vesk/bell_on.xpm"}) {
    // (0,0) and (11,11) are opposite corners of the 12 pixel picture.
    const QImage image = QPixmap(bell).toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white)) << bell;
    EXPECT_EQ(image.pixelColor(11, 11), QColor(Qt::white)) << bell;
  }
  for (const char* marker : {":/vesk/ribet_current.xpm", ":/vesk/ribet_other.xpm"}) {
    const QImage image = QPixmap(marker).toImage();
    // These are the four inner pixels of a 4 by 4 marker; nothing is required of its rim.
    for (const QPoint p : {QPoint(1, 1), QPoint(2, 1), QPoint(1, 2), QPoint(2, 2)})
      EXPECT_EQ(image.pixelColor(p).alpha(), 255) << marker;
  }
}

TEST(ResourcesTest, ProgramIconRendersFromItsScalablePicture) {
  const QIcon icon(":/vesk/vesk.svg");
  ASSERT_FALSE(icon.isNull());
  const QImage image = icon.pixmap(32, 32).toImage();
  ASSERT_EQ(image.size(), QSize(32, 32));
  // The bar stands in the middle of a transparent square.
  EXPECT_EQ(image.pixelColor(16, 16).alpha(), 255);
  // Columns 1 and 30 are each one pixel in from a side of the 32 pixel square.
  EXPECT_EQ(image.pixelColor(1, 16).alpha(), 0);
  EXPECT_EQ(image.pixelColor(30, 16).alpha(), 0);
}

// --- about box --------------------------------------------------------------

class DialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    QFont::insertSubstitution(kFormFont, "IPAPGothic");
    // The debug log is shared by the whole process, so it is emptied before and after each test;
    // otherwise one test's lines would show up in the next one's window.
    vesk::ClearDebugLog();
  }
  void TearDown() override { vesk::ClearDebugLog(); }
};

TEST_F(DialogsTest, AboutBoxTextsFontsAndWindowKind) {
  frmAbout about;
  EXPECT_EQ(about.windowTitle(), "Vesk");
  EXPECT_EQ(about.lblThisApp->text(), "Vesk Ver2.10");
  EXPECT_EQ(about.cmdOk->text(), "OK");
  EXPECT_EQ(about.font().family(), kFormFont);
  // At 96 dots per inch 9.75 points are 13 pixels and the label's 11.25 points are 15.
  EXPECT_DOUBLE_EQ(about.font().pointSizeF(), 9.75);
  EXPECT_DOUBLE_EQ(about.lblThisApp->font().pointSizeF(), 11.25);

  const Qt::WindowFlags flags = about.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
  // Equal minimum and maximum sizes are what keeps the user from resizing the window.
  EXPECT_EQ(about.minimumSize(), about.maximumSize());  // fixed border
}

TEST_F(DialogsTest, AboutBoxGeometryAndIcon) {
  frmAbout about;
  // At 15 twips to the pixel, 3540 by 3225 is 236 by 215.
  EXPECT_EQ(about.size(), TwipsToPixelRect(0, 0, 3540, 3225).size());
  EXPECT_EQ(about.imgIcon->geometry(), TwipsToPixelRect(120, 120, 480, 480));
  EXPECT_EQ(about.lblThisApp->geometry(), QRect(56, 16, 113, 17));

  const QRect ok = about.cmdOk->geometry();
  EXPECT_EQ(ok.size(), QSize(97, 25));
  EXPECT_EQ(ok.top(), 168);
  // right() is the last column inside the button, hence the extra 1 in the right margin. 236 - 97
  // leaves 139 pixels, an odd number, so the two margins cannot be equal and may differ by one.
  EXPECT_LE(std::abs(ok.left() - (about.width() - ok.right() - 1)), 1) << "cmdOk is centred";

  const QPixmap icon = about.imgIcon->pixmap();
  ASSERT_FALSE(icon.isNull());
  // The size is taken in logical pixels, so an icon drawn at a higher density still counts as 32
  // by 32.
  EXPECT_EQ(icon.deviceIndependentSize().toSize(), QSize(32, 32));
  EXPECT_EQ(icon.toImage().pixelColor(icon.width() / 2, icon.height() / 2).alpha(), 255);
}

TEST_F(DialogsTest, AboutBoxOpensModalCentredAndOkClosesIt) {
  frmAbout about;
  // Neither Accepted (1) nor Rejected (0), so the final check proves that exec() delivered the
  // result.
  int result = -1;
  // exec() blocks in the first lambda while the second works on the open dialog. The second
  // therefore has to close it, or exec() would not return.
  WithModal([&] { result = about.exec(); },
            [&](QWidget* modal) {
              EXPECT_EQ(modal, &about);
              const QRect screen = about.screen()->geometry();
              const QPoint offset = about.frameGeometry().center() - screen.center();
              EXPECT_LE(std::abs(offset.x()), 1);
              EXPECT_LE(std::abs(offset.y()), 1);
              // The picture is for looking at by hand; whether it could be saved is not checked.
              about.grab().save("/tmp/vesk_about.png");
              QTest::mouseClick(about.cmdOk, Qt::LeftButton);
            });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_FALSE(about.isVisible());
}

// --- debug log --------------------------------------------------------------

TEST_F(DialogsTest, LogWindowControls) {
  frmLog log;
  EXPECT_EQ(log.windowTitle(), QString::fromUtf8("ﾃﾞﾊﾞｯｸﾞ"));
  EXPECT_EQ(log.cmdExit->text(), QString::fromUtf8("閉じる"));
  EXPECT_TRUE(log.txtLog->isReadOnly());
  EXPECT_EQ(log.txtLog->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(log.txtLog->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_LT(log.minimumSize().width(), log.maximumSize().width());  // resizable
  EXPECT_EQ(log.txtLog->geometry(), TwipsToPixelRect(120, 120, 6615, 3735));
  EXPECT_EQ(log.cmdExit->geometry(), TwipsToPixelRect(3000, 3960, 1335, 375));
}

TEST_F(DialogsTest, LogWindowResizeStretchesTheTextAndKeepsTheButtonOnTheBottom) {
  frmLog log;
  log.show();
  const QRect text = log.txtLog->geometry();
  const QRect exit = log.cmdExit->geometry();
  // The text box takes up the whole growth of 100 by 60. The button moves down by 60 but sideways
  // by only half of 100, which keeps it in the middle.
  log.resize(log.width() + 100, log.height() + 60);
  QApplication::processEvents();
  EXPECT_EQ(log.txtLog->geometry(), text.adjusted(0, 0, 100, 60));
  EXPECT_EQ(log.cmdExit->geometry(), exit.translated(50, 60));
}

// A long line's reason stays in sight: it wraps within the box. The window
// opens beside the one it belongs to.
TEST_F(DialogsTest, LogLinesWrapAndTheWindowOpensBesideItsOwner) {
  QWidget owner;
  owner.setGeometry(100, 100, 96, 400);
  owner.show();
  // The 300 letters have no space between them, so wrapping at words alone would not be enough to
  // keep the line within the box.
  vesk::AppendToDebugLog("ShellOpen: " + std::string(300, 'x') + ": No such file or directory (2)");
  WithModal([&] { frmLog::ShowModal(&owner); },
            [&](QWidget* modal) {
              auto* log = qobject_cast<frmLog*>(modal);
              ASSERT_NE(log, nullptr);
              EXPECT_EQ(log->txtLog->horizontalScrollBar()->maximum(), 0) << "nothing to scroll sideways";
              // The message is one block of the document; more than one layout line in it means it
              // was wrapped, not split into several entries.
              EXPECT_GT(log->txtLog->document()->firstBlock().layout()->lineCount(), 1);
              EXPECT_GE(log->frameGeometry().left(), owner.frameGeometry().right());
              EXPECT_EQ(log->frameGeometry().top(), owner.frameGeometry().top());
              log->reject();
            });
}

TEST_F(DialogsTest, LogOpenedBeforeAnyAppendIsEmpty) {
  // The log window can also be opened without an owner.
  WithModal([] { frmLog::ShowModal(nullptr); },
            [](QWidget* modal) {
              auto* log = qobject_cast<frmLog*>(modal);
              ASSERT_NE(log, nullptr);
              EXPECT_TRUE(log->isModal());
              EXPECT_EQ(log->txtLog->toPlainText(), "");
              QTest::mouseClick(log->cmdExit, Qt::LeftButton);
            });
}

TEST_F(DialogsTest, LogShowsLinesFromBeforeAndWhileOpenAndClosingDiscardsThem) {
  vesk::AppendToDebugLog("GetFileIconError");
  vesk::AppendToDebugLog("Page.ButtonNum:70000");
  WithModal([] { frmLog::ShowModal(nullptr); },
            [](QWidget* modal) {
              auto* log = qobject_cast<frmLog*>(modal);
              ASSERT_NE(log, nullptr);
              EXPECT_EQ(log->txtLog->toPlainText(), "GetFileIconError\nPage.ButtonNum:70000\n");
              vesk::AppendToDebugLog("エントリ12,2");
              // The new line is in the box as soon as the append returns; no events are processed
              // in between.
              EXPECT_EQ(log->txtLog->toPlainText(),
                        QString::fromUtf8("GetFileIconError\nPage.ButtonNum:70000\nエントリ12,2\n"));
              // Three lines make four blocks, because the line break after the last one starts an
              // empty block.
              EXPECT_EQ(log->txtLog->document()->blockCount(), 4);
              log->grab().save("/tmp/vesk_log.png");
              QTest::mouseClick(log->cmdExit, Qt::LeftButton);
            });
  // Closing the window empties the shared store as well as ending the dialog.
  EXPECT_EQ(vesk::DebugLogText(), "");

  // Appends after closing go to the store alone, and a new window shows
  // only them.
  vesk::AppendToDebugLog("after");
  WithModal([] { frmLog::ShowModal(nullptr); },
            [](QWidget* modal) {
              auto* log = qobject_cast<frmLog*>(modal);
              ASSERT_NE(log, nullptr);
              EXPECT_EQ(log->txtLog->toPlainText(), "after\n");
              // Closing by the window's close box must discard the lines just as the button does.
              log->close();  // the close box
            });
  EXPECT_EQ(vesk::DebugLogText(), "");
}

TEST_F(DialogsTest, LogKeptWindowShowsLinesAppendedWhileHiddenAndOnlyThoseAfterClosing) {
  // The window exists but is not shown when the first lines arrive, so they must reach it while
  // hidden. The same object is then opened twice, which shows that closing empties its box along
  // with the store.
  frmLog log;
  vesk::AppendToDebugLog("one");
  vesk::AppendToDebugLog("two");
  WithModal([&] { log.exec(); },
            [&](QWidget*) {
              EXPECT_EQ(log.txtLog->toPlainText(), "one\ntwo\n");
              // Escape is a third way of closing, and it too must clear the log.
              QTest::keyClick(&log, Qt::Key_Escape);
            });
  EXPECT_EQ(vesk::DebugLogText(), "");
  vesk::AppendToDebugLog("three");
  WithModal([&] { log.exec(); },
            [&](QWidget*) {
              EXPECT_EQ(log.txtLog->toPlainText(), "three\n");
              log.cmdExit->click();
            });
}

TEST_F(DialogsTest, LogObserverEndsWithTheWindow) {
  { frmLog log; }
  vesk::AppendToDebugLog("no window");  // must not reach a deleted window
  // The store ends its lines with carriage return and line feed, while the text box gives back a
  // plain line feed.
  EXPECT_EQ(vesk::DebugLogText(), "no window\r\n");
  frmLog log;
  EXPECT_EQ(log.txtLog->toPlainText(), "no window\n");
}

// Line n of the bound tests: its number, then filler up to 1000 characters.
std::string NumberedLine(int n) {
  std::string line = std::to_string(n) + ":";
  line.resize(1000, 'x');
  return line;
}

void ExpectNewestWholeLines(const QPlainTextEdit& box, int lastLine) {
  const QString text = box.toPlainText();
  EXPECT_LE(text.size(), frmLog::kMaxShownChars);
  // If 1001 or more characters were still free, another whole line would have fitted, so a shorter
  // text means that too much was dropped.
  EXPECT_GT(text.size(), frmLog::kMaxShownChars - 1002);
  EXPECT_TRUE(text.endsWith(QString::fromStdString(NumberedLine(lastLine)) + "\n"));
  // The first line shown is whole: a number, a colon and its full filler.
  const QString first = text.section('\n', 0, 0);
  EXPECT_EQ(first.size(), 1000);
  bool isNumber = false;
  const int number = first.section(':', 0, 0).toInt(&isNumber);
  EXPECT_TRUE(isNumber) << first.left(20).toStdString();
  // Shows that no line is missing in between: if the first shown is 101 and the last 200, there
  // must be 200 - 101 + 1 = 100 line ends.
  EXPECT_EQ(lastLine - number + 1, text.count('\n'));
}

TEST_F(DialogsTest, LogBoxKeepsTheNewestWholeLinesWithinItsBound) {
  // About 100 lines more than the box may hold, so the oldest must go. A bound of 100200 would
  // give 100 + 100 = 200 lines.
  const int lines = frmLog::kMaxShownChars / 1002 + 100;
  frmLog log;
  for (int n = 1; n <= lines; ++n) vesk::AppendToDebugLog(NumberedLine(n));
  ExpectNewestWholeLines(*log.txtLog, lines);
  // The bound applies to the box alone; the store keeps all lines, at 1000 characters and two for
  // the line end.
  EXPECT_EQ(vesk::DebugLogText().size(), static_cast<std::size_t>(lines) * 1002);  // store uncut

  // A window opened on a store beyond the bound takes in only its end.
  frmLog second;
  // The first window was cut while lines arrived one by one; this one has to cut the whole store
  // at once when it is created, and must end up with the same lines.
  ExpectNewestWholeLines(*second.txtLog, lines);
}

TEST_F(DialogsTest, LogFollowsTheEndUnlessScrolledBack) {
  frmLog log;
  log.show();
  // Enough lines to overflow the box, since without a scroll range the checks below would say
  // nothing.
  for (int n = 0; n < 200; ++n) vesk::AppendToDebugLog("line " + std::to_string(n));
  QScrollBar* scroll = log.txtLog->verticalScrollBar();
  ASSERT_GT(scroll->maximum(), 0);
  EXPECT_EQ(scroll->value(), scroll->maximum());
  // Stands for a user reading further up. The next append must leave the position at 10 and not
  // jump to the end.
  scroll->setValue(10);
  vesk::AppendToDebugLog("more");
  EXPECT_EQ(scroll->value(), 10);
}

}  // namespace
