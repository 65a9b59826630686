// The 3D panel, the ribbon button and the 3D command button on real widgets:
// their events as the bar's handlers see them, and their look read back from
// the painted pixels.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/controls/color.h"
#include "platform/controls/command3d.h"
#include "platform/controls/panel3d.h"
#include "platform/controls/ribbon_button.h"

namespace {

using vesk::controls::Command3D;
using vesk::controls::Panel3D;
using vesk::controls::RibbonButton;

// The tests read a control's look from these shades: kFace is a flat surface, kWhite over kBlack
// the two edges of a raised button, kGrey over kWhite the edges of a sunken one. Comparisons are
// exact, so a shade changed in the controls has to change here too.
const QColor kFace(192, 192, 192);
const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);
const QColor kBlack(0, 0, 0);
// As a Windows value this is 0x0F0000, the same pair the colour table below checks.
const QColor kCanvas(0, 0, 15);

// Every call paints the widget anew with grab(), which works without Show(). Tests that need
// several pixels of one state grab once and keep the image. The coordinates count from the
// widget's own corner.
QColor PixelAt(QWidget& widget, int x, int y) { return widget.grab().toImage().pixelColor(x, y); }

// Counts exact matches only, so the blended pixels at the edge of smoothed text are left out.
// QRect's right() and bottom() are the last column and row inside it, hence the <= in both loops.
// The area must lie within the image.
int CountPixels(const QImage& image, const QRect& area, const QColor& color) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y).rgb() == color.rgb()) ++count;
  return count;
}

QPixmap Filled(int size, const QColor& color) {
  // A new QPixmap has undefined content until it is filled.
  QPixmap pixmap(size, size);
  pixmap.fill(color);
  return pixmap;
}

// The controls sit away from the window's corner so that no stray enter
// event from the pointer's start position reaches them.
class ControlsTest : public testing::Test {
 protected:
  // Each test gets its own host. With controls placed at (60,60), 200 pixels leave room for the
  // widest one used here: 60 + 89 = 149.
  void SetUp() override {
    host_ = std::make_unique<QWidget>();
    host_->resize(200, 200);
  }
  // The host owns the widget as its Qt parent, so tests hold plain pointers and never delete them.
  // Call it before Show(): a child added to a window already visible stays hidden until shown
  // itself. Two controls made in one test lie on top of each other, which does not disturb grab(),
  // as it paints one widget with its children.
  template <typename T>
  T* Make(int width, int height) {
    auto* widget = new T(host_.get());
    widget->setGeometry(60, 60, width, height);
    return widget;
  }
  // Tests that send input wait here until the window is really on the screen;
  // host_->windowHandle() is also null before the native window exists.
  void Show() {
    host_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
  }
  std::unique_ptr<QWidget> host_;
};

// --- colours -------------------------------------------------------------

TEST(ColorFromBgr, ReadsWindowsColourValues) {
  struct Case {
    std::uint32_t bgr;
    QColor rgb;
  };
  // The lowest byte is red and the third is blue: 0x0000C0 becomes (192,0,0) and 0x0F0000 becomes
  // (0,0,15). In 0x12345678 the top byte 0x12 is dropped, leaving 0x78, 0x56, 0x34.
  const std::vector<Case> cases = {
      {0x000000, QColor(0, 0, 0)},       {0xC0C0C0, QColor(192, 192, 192)},
      {0x008000, QColor(0, 128, 0)},     {0x008080, QColor(128, 128, 0)},
      {0x0000C0, QColor(192, 0, 0)},     {0xC0FFFF, QColor(255, 255, 192)},
      {0x0F0000, QColor(0, 0, 15)},      {0x12345678, QColor(0x78, 0x56, 0x34)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vesk::controls::ColorFromBgr(c.bgr).rgb(), c.rgb.rgb()) << std::hex << c.bgr;
    // The way back yields 24 bits only, so the expected value is masked: 0x12345678 returns as
    // 0x345678.
    EXPECT_EQ(vesk::controls::BgrFromColor(c.rgb), c.bgr & 0xFFFFFF) << std::hex << c.bgr;
  }
}

// --- ribbon button: events -----------------------------------------------

TEST_F(ControlsTest, UserClickPressesAndReportsTrue) {
  auto* button = Make<RibbonButton>(43, 43);
  // An index other than zero shows that Click carries the button's own index and not a default.
  button->setIndex(7);
  Show();
  QSignalSpy clicks(button, &RibbonButton::Click);

  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
  // ASSERT rather than EXPECT, because at(0) on an empty spy would be out of range.
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks.at(0).at(0).toInt(), 7);
  EXPECT_TRUE(clicks.at(0).at(1).toBool());
  EXPECT_TRUE(button->value());

  // A click on a button that is down changes nothing.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
  // The button does not toggle: a user's click can only put it down, and it comes up again through
  // setValue(false).
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_TRUE(button->value());
}

TEST_F(ControlsTest, SetValueReportsOnlyChanges) {
  auto* button = Make<RibbonButton>(29, 14);
  button->setIndex(3);
  QSignalSpy clicks(button, &RibbonButton::Click);

  button->setValue(false);
  EXPECT_EQ(clicks.count(), 0);
  button->setValue(true);
  button->setValue(true);
  button->setValue(false);
  button->setValue(false);
  // The five calls go false to false, false to true, true to true, true to false, false to false.
  // Only the second and fourth change the value, so two signals arrive.
  ASSERT_EQ(clicks.count(), 2);
  EXPECT_TRUE(clicks.at(0).at(1).toBool());
  EXPECT_FALSE(clicks.at(1).at(1).toBool());
  EXPECT_EQ(clicks.at(1).at(0).toInt(), 3);
}

// The bar's pattern: the Click handler releases the button at once.
TEST_F(ControlsTest, HandlerReleasingAtOnceGivesTrueThenFalse) {
  auto* button = Make<RibbonButton>(43, 43);
  Show();
  std::vector<bool> seen;
  // setValue(false) emits Click again while this handler is still running, so the handler is
  // entered a second time with false. The test on value ends the recursion there.
  QObject::connect(button, &RibbonButton::Click, button, [&](int, bool value) {
    seen.push_back(value);
    if (value) button->setValue(false);
  });

  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(button->value());

  // The handler left the button up, so a second click is a change again and gives the same pair.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ControlsTest, MouseDownReportsButtonShiftAndTwips) {
  auto* button = Make<RibbonButton>(43, 43);
  button->setIndex(2);
  Show();
  QSignalSpy downs(button, &RibbonButton::MouseDown);
  QSignalSpy clicks(button, &RibbonButton::Click);

  QTest::mouseClick(button, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(3, 4));
  ASSERT_EQ(downs.count(), 1);
  EXPECT_EQ(downs.at(0).at(0).toInt(), 2);
  EXPECT_EQ(downs.at(0).at(1).value<Qt::MouseButton>(), Qt::RightButton);
  EXPECT_EQ(downs.at(0).at(2).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier | Qt::ControlModifier);
  // Positions are reported in twips, 15 to the pixel: (3,4) becomes (45,60).
  EXPECT_EQ(downs.at(0).at(3).toPoint(), QPoint(45, 60));
  // Buttons other than the left one report MouseDown but neither press the button nor raise Click.
  EXPECT_EQ(clicks.count(), 0);
  EXPECT_FALSE(button->value());

  QTest::mouseClick(button, Qt::MiddleButton, Qt::AltModifier, QPoint(0, 42));
  ASSERT_EQ(downs.count(), 2);
  EXPECT_EQ(downs.at(1).at(1).value<Qt::MouseButton>(), Qt::MiddleButton);
  EXPECT_EQ(downs.at(1).at(2).value<Qt::KeyboardModifiers>(), Qt::AltModifier);
  // Row 42 is the last of 43, and 42 * 15 = 630.
  EXPECT_EQ(downs.at(1).at(3).toPoint(), QPoint(0, 630));
  EXPECT_EQ(clicks.count(), 0);

  // The left button reports its press before the click that follows.
  std::vector<QString> order;
  // Qt lets a slot take fewer arguments than the signal carries, so the modifiers and the position
  // are simply left out here.
  QObject::connect(button, &RibbonButton::MouseDown, button,
                   [&](int, Qt::MouseButton b) { order.push_back(QString("down %1").arg(static_cast<int>(b))); });
  QObject::connect(button, &RibbonButton::Click, button,
                   [&](int, bool v) { order.push_back(QString("click %1").arg(v)); });
  // The right and middle clicks above left the value false, so this click is a change.
  // Qt::LeftButton has the value 1, which gives "down 1", and true prints as 1 in "click 1".
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(order, (std::vector<QString>{"down 1", "click 1"}));
}

TEST_F(ControlsTest, MouseMoveReportsWithAndWithoutButtons) {
  auto* button = Make<RibbonButton>(43, 43);
  button->setIndex(9);
  button->setBevelStyle(3);
  Show();
  QSignalSpy moves(button, &RibbonButton::MouseMove);

  // A plain movement through the window, as after a drop: no button held.
  QTest::mouseMove(host_->windowHandle(), QPoint(62, 63));
  // The window point (62,63) lies at (2,3) in the button, which stands at (60,60); times 15 that
  // is (30,45). The number of moves is only a lower bound, and the checks look at the last one.
  ASSERT_GE(moves.count(), 1);
  EXPECT_EQ(moves.last().at(0).toInt(), 9);
  EXPECT_EQ(moves.last().at(1).value<Qt::MouseButtons>(), Qt::NoButton);
  EXPECT_EQ(moves.last().at(3).toPoint(), QPoint(30, 45));
  // The pointer is over the button now, so the active style is raised.
  EXPECT_EQ(PixelAt(*button, 0, 0), kWhite);

  // Built by hand so that it can carry two held buttons and Shift. In a move event button() is
  // NoButton, and the buttons held down are in buttons().
  QMouseEvent drag(QEvent::MouseMove, QPointF(10, 1), button->mapToGlobal(QPointF(10, 1)), Qt::NoButton,
                   Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier);
  QApplication::sendEvent(button, &drag);
  EXPECT_EQ(moves.last().at(1).value<Qt::MouseButtons>(), Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(moves.last().at(2).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
  EXPECT_EQ(moves.last().at(3).toPoint(), QPoint(150, 15));
}

// --- ribbon button: look -------------------------------------------------

TEST_F(ControlsTest, StyleCodesSetTheBevel) {
  auto* button = Make<RibbonButton>(43, 43);
  Show();
  struct Case {
    int code;
    QColor topLeft, bottomRight;
  };
  // Code 1 is raised, 0 and 4 are flat, and 3 is flat while the pointer is elsewhere. Code 1 comes
  // twice so that the way back from flat to raised is covered as well.
  const std::vector<Case> cases = {
      {1, kWhite, kBlack}, {0, kFace, kFace}, {1, kWhite, kBlack}, {4, kFace, kFace}, {3, kFace, kFace},
  };
  for (const Case& c : cases) {
    button->setBevelStyle(c.code);
    EXPECT_EQ(button->bevelStyle(), c.code);
    EXPECT_EQ(PixelAt(*button, 0, 0), c.topLeft) << c.code;
    EXPECT_EQ(PixelAt(*button, 42, 42), c.bottomRight) << c.code;
  }

  // Unknown codes leave the style as it was.
  button->setBevelStyle(1);
  // The accepted codes are 0, 1, 3 and 4. As 2 lies between them, a plain range check in
  // setBevelStyle would not do.
  for (int code : {2, 5, -1, 100}) {
    button->setBevelStyle(code);
    EXPECT_EQ(button->bevelStyle(), 1) << code;
    EXPECT_EQ(PixelAt(*button, 0, 0), kWhite) << code;
  }
  // The same again from a flat style: starting from 1 alone, an unknown code that fell back to
  // raised would go unnoticed.
  button->setBevelStyle(0);
  button->setBevelStyle(5);
  EXPECT_EQ(PixelAt(*button, 0, 0), kFace);
}

TEST_F(ControlsTest, ActiveStyleRaisesOnlyUnderThePointer) {
  auto* button = Make<RibbonButton>(43, 43);
  button->setBevelStyle(3);
  Show();
  EXPECT_EQ(PixelAt(*button, 0, 0), kFace);
  EXPECT_EQ(PixelAt(*button, 42, 42), kFace);

  // The event is sent straight to the button, so the result does not depend on where the real
  // pointer is.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(button, &enter);
  EXPECT_EQ(PixelAt(*button, 0, 0), kWhite);
  EXPECT_EQ(PixelAt(*button, 42, 42), kBlack);

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(button, &leave);
  EXPECT_EQ(PixelAt(*button, 0, 0), kFace);
}

// While the mouse button is held every style looks pressed, and so does a
// button whose value is true; releasing from code restores the face.
TEST_F(ControlsTest, PressedLookInEveryStyle) {
  auto* button = Make<RibbonButton>(43, 43);
  Show();
  // The loop relies on the button being up at the start of each pass; setValue(false) at its end
  // sees to that.
  for (int code : {0, 1, 3, 4}) {
    button->setBevelStyle(code);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(PixelAt(*button, 0, 0), kGrey) << code;
    EXPECT_EQ(PixelAt(*button, 42, 42), kWhite) << code;
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(button->value());
    // The mouse button is up by now, so it is the value alone that keeps the button looking
    // sunken.
    EXPECT_EQ(PixelAt(*button, 0, 0), kGrey) << code;
    button->setValue(false);
    // Only "not grey" is asked for, because the restored corner depends on the style: white when
    // raised, the face colour when flat.
    EXPECT_NE(PixelAt(*button, 0, 0), kGrey) << code;
  }
}

TEST_F(ControlsTest, TransparentColourShowsTheFace) {
  auto* button = Make<RibbonButton>(20, 20);
  button->setBevelStyle(0);
  // An 8x8 picture on the icon canvas colour with two marks: one pure red,
  // one a near miss of the canvas colour. It lands at (6,6).
  QPixmap picture = Filled(8, kCanvas);
  {
    // The inner block ends the painter before the pixmap is handed to the button.
    QPainter painter(&picture);
    painter.fillRect(QRect(2, 2, 1, 1), QColor(255, 0, 0));
    // One step of blue away from the canvas colour (0,0,15), so it shows that the key matches
    // exactly and not roughly.
    painter.fillRect(QRect(4, 4, 1, 1), QColor(0, 0, 16));
  }
  button->setPicture(picture);
  EXPECT_EQ(PixelAt(*button, 6, 6), kCanvas);

  button->setTransparentColor(kCanvas);
  // (20 - 8) / 2 = 6, so the picture covers 6 to 13. The marks at (2,2) and (4,4) in the picture
  // appear at (8,8) and (10,10).
  const QImage shot = button->grab().toImage();
  EXPECT_EQ(shot.pixelColor(6, 6), kFace);
  EXPECT_EQ(shot.pixelColor(13, 13), kFace);
  EXPECT_EQ(shot.pixelColor(8, 8), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(10, 10), QColor(0, 0, 16));
  // The colour key affects the painting only; picture() still returns the pixels it was given.
  // That is why removing the key further down can bring the canvas back.
  EXPECT_EQ(button->picture().toImage().pixelColor(0, 0), kCanvas);

  // A new picture is keyed with the colour already set; removing the key
  // shows the canvas again.
  button->setPicture(Filled(8, kCanvas));
  EXPECT_EQ(PixelAt(*button, 8, 8), kFace);
  button->setTransparentColor(std::nullopt);
  EXPECT_EQ(PixelAt(*button, 8, 8), kCanvas);
}

// --- panel ---------------------------------------------------------------

TEST_F(ControlsTest, PanelBevelsAndBackground) {
  auto* panel = Make<Panel3D>(88, 25);
  panel->setBackColor(vesk::controls::ColorFromBgr(0x0000C0));
  QImage shot = panel->grab().toImage();
  // A new panel is raised with a bevel one pixel wide, so the background begins at (1,1). Its dark
  // edge is grey, not black as on the buttons.
  EXPECT_EQ(shot.pixelColor(0, 0), kWhite);
  EXPECT_EQ(shot.pixelColor(87, 24), kGrey);
  EXPECT_EQ(shot.pixelColor(1, 1), QColor(192, 0, 0));

  panel->setBevelOuter(vesk::controls::Bevel::Inset);
  panel->setBevelWidth(2);
  shot = panel->grab().toImage();
  // With a width of 2 the pixels (0,0) and (1,1) belong to the bevel and the background starts at
  // (2,2). In the far corner of 88 by 25, (86,23) is the inner bevel pixel.
  EXPECT_EQ(shot.pixelColor(1, 1), kGrey);
  EXPECT_EQ(shot.pixelColor(86, 23), kWhite);
  EXPECT_EQ(shot.pixelColor(2, 2), QColor(192, 0, 0));

  panel->setBevelOuter(vesk::controls::Bevel::None);
  // The bevel width is still 2 here, but without a bevel no edge is drawn.
  EXPECT_EQ(PixelAt(*panel, 0, 0), QColor(192, 0, 0));
}

TEST_F(ControlsTest, PanelPictureIsUnscaledAndRemovable) {
  auto* panel = Make<Panel3D>(60, 40);
  // Without a bevel the picture starts in the very corner, so its 10 pixels cover 0 to 9. The face
  // at (10,10) shows it is neither stretched nor repeated.
  panel->setBevelOuter(vesk::controls::Bevel::None);
  panel->setPicture(Filled(10, QColor(0, 0, 255)));
  QImage shot = panel->grab().toImage();
  EXPECT_EQ(shot.pixelColor(0, 0), QColor(0, 0, 255));
  EXPECT_EQ(shot.pixelColor(9, 9), QColor(0, 0, 255));
  EXPECT_EQ(shot.pixelColor(10, 10), kFace);
  EXPECT_EQ(shot.pixelColor(59, 39), kFace);

  panel->setPicture(QPixmap());
  EXPECT_TRUE(panel->picture().isNull());
  EXPECT_EQ(PixelAt(*panel, 5, 5), kFace);
}

// Raised text puts a white copy beneath the caption; plain text has none.
// Panels and command buttons share the style.
TEST_F(ControlsTest, RaisedTextDiffersFromPlain) {
  const QColor green(0, 128, 0);
  // The style setter is passed in as a callable, so one check serves both control types. It
  // renders styles 0, 1 and 7 in turn and compares the three pictures.
  auto check = [&](QWidget& widget, auto setStyle, const char* kind) {
    QFont font = widget.font();
    // Large bold letters have solid cores in the exact text colour; thin strokes might consist of
    // blended pixels only and count as nothing.
    font.setPixelSize(16);
    font.setBold(true);
    widget.setFont(font);
    // Three pixels in from each side leaves out the bevel, whose white edge would otherwise be
    // counted as raised text.
    const QRect inside = widget.rect().adjusted(3, 3, -3, -3);
    setStyle(0);
    const QImage plain = widget.grab().toImage();
    setStyle(1);
    const QImage raised = widget.grab().toImage();
    setStyle(7);  // ignored
    const QImage still = widget.grab().toImage();
    // Glyph shapes vary with the installed font, so the counts have low lower bounds instead of
    // exact numbers.
    EXPECT_GT(CountPixels(plain, inside, green), 20) << kind;
    EXPECT_EQ(CountPixels(plain, inside, kWhite), 0) << kind;
    EXPECT_GT(CountPixels(raised, inside, kWhite), 10) << kind;
    EXPECT_GT(CountPixels(raised, inside, green), 20) << kind;
    EXPECT_EQ(still, raised) << kind;
  };

  auto* panel = Make<Panel3D>(88, 25);
  panel->setCaption("M: 37%");
  panel->setForeColor(green);
  check(*panel, [&](int s) { panel->setFont3D(s); }, "panel");
  EXPECT_EQ(panel->font3D(), 1);

  auto* command = Make<Command3D>(89, 25);
  command->setCaption("&Option");
  command->setForeColor(green);
  check(*command, [&](int s) { command->setFont3D(s); }, "command");
}

// --- command button ------------------------------------------------------

TEST_F(ControlsTest, MnemonicClicksTheCommandButton) {
  auto* exit = Make<Command3D>(89, 25);
  exit->setCaption("&Exit");
  Show();
  // Mnemonics are handled as shortcuts of the active window, so the key presses below would have
  // no effect before activation.
  host_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get()));
  QSignalSpy clicks(exit, &QAbstractButton::clicked);

  // A mnemonic presses the button at once and clicks it when it comes up.
  QTest::keyClick(host_.get(), Qt::Key_X, Qt::AltModifier);
  // X occurs in the caption but is not the letter marked with &, so Alt+X must do nothing.
  EXPECT_FALSE(exit->isDown());
  EXPECT_EQ(clicks.count(), 0);

  QTest::keyClick(host_.get(), Qt::Key_E, Qt::AltModifier);
  EXPECT_TRUE(exit->isDown());
  // The click comes from a timer after the press. The count is looked at first because wait()
  // waits for a further signal and would time out if the only one had already come.
  EXPECT_TRUE(clicks.count() == 1 || clicks.wait(1000));
  EXPECT_EQ(clicks.count(), 1);

  QTest::mouseClick(exit, Qt::LeftButton, {}, QPoint(40, 12));
  EXPECT_EQ(clicks.count(), 2);
}

TEST_F(ControlsTest, CommandPictureIsCentredAndFramed) {
  auto* toggle = Make<Command3D>(25, 25);
  toggle->setPicture(Filled(12, QColor(255, 255, 0)));
  Show();
  // (25 - 12) / 2 is 6 when rounded down, so the picture covers 6 to 17, and 5 and 18 are the
  // first face pixels beside it.
  QImage shot = toggle->grab().toImage();
  EXPECT_EQ(shot.pixelColor(6, 6), QColor(255, 255, 0));
  EXPECT_EQ(shot.pixelColor(17, 17), QColor(255, 255, 0));
  EXPECT_EQ(shot.pixelColor(5, 5), kFace);
  EXPECT_EQ(shot.pixelColor(18, 18), kFace);
  EXPECT_EQ(shot.pixelColor(0, 0), kWhite);
  EXPECT_EQ(shot.pixelColor(24, 24), kBlack);

  // Pressed: sunken frame, picture one pixel down and right.
  QTest::mousePress(toggle, Qt::LeftButton, {}, QPoint(12, 12));
  shot = toggle->grab().toImage();
  EXPECT_EQ(shot.pixelColor(0, 0), kGrey);
  // Moved by one pixel the picture covers 7 to 18: (6,6) has become face and (18,18) picture.
  EXPECT_EQ(shot.pixelColor(6, 6), kFace);
  EXPECT_EQ(shot.pixelColor(18, 18), QColor(255, 255, 0));
  QTest::mouseRelease(toggle, Qt::LeftButton, {}, QPoint(12, 12));

  toggle->setPicture(QPixmap());
  EXPECT_EQ(PixelAt(*toggle, 12, 12), kFace);
}

// --- accessibility -------------------------------------------------------

TEST_F(ControlsTest, ScreenReadersReadNamesRolesAndState) {
  auto* panel = Make<Panel3D>(88, 25);
  panel->setCaption("M: 37%");
  auto* command = Make<Command3D>(89, 25);
  command->setCaption("&Exit");
  auto* ribbon = Make<RibbonButton>(43, 43);
  // The ribbon button gets no caption in this test, so its name for screen readers is set
  // separately.
  ribbon->setAccessibleName("Notepad");
  Show();

  // Qt keeps the interface and hands it out again, so the test must not delete it. It is fetched
  // once and then read after the caption changes, which shows that it reads the live text and not
  // a copy.
  QAccessibleInterface* panelIface = QAccessible::queryAccessibleInterface(panel);
  ASSERT_NE(panelIface, nullptr);
  EXPECT_EQ(panelIface->role(), QAccessible::StaticText);
  EXPECT_EQ(panelIface->text(QAccessible::Name), "M: 37%");
  panel->setCaption("27M");
  EXPECT_EQ(panelIface->text(QAccessible::Name), "27M");

  QAccessibleInterface* commandIface = QAccessible::queryAccessibleInterface(command);
  ASSERT_NE(commandIface, nullptr);
  EXPECT_EQ(commandIface->role(), QAccessible::Button);
  // The mnemonic's & must not be read out.
  EXPECT_EQ(commandIface->text(QAccessible::Name), "Exit");

  QAccessibleInterface* ribbonIface = QAccessible::queryAccessibleInterface(ribbon);
  ASSERT_NE(ribbonIface, nullptr);
  EXPECT_EQ(ribbonIface->role(), QAccessible::Button);
  EXPECT_EQ(ribbonIface->text(QAccessible::Name), "Notepad");
  EXPECT_TRUE(ribbonIface->state().checkable);
  EXPECT_FALSE(ribbonIface->state().pressed);
  ribbon->setValue(true);
  // Both pressed and checked follow value(), without any mouse button being held.
  EXPECT_TRUE(ribbonIface->state().pressed);
  EXPECT_TRUE(ribbonIface->state().checked);
  // The button has to be up before the action below, since pressing one that is down reports
  // nothing. It is reset before the spy exists, so this change is not counted.
  ribbon->setValue(false);

  // Pressing through the screen reader is a click.
  QSignalSpy clicks(ribbon, &RibbonButton::Click);
  QAccessibleActionInterface* actions = ribbonIface->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  actions->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_TRUE(clicks.at(0).at(1).toBool());
}

}  // namespace
