// The up-down control: each arrow reports its presses, held ones repeat, and
// the arrow keys press them while the control has the focus.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "platform/controls/up_down.h"

namespace {

TEST(UpDownTest, ArrowsAndKeysReportPresses) {
  vesk::controls::UpDown upDown;
  upDown.resize(16, 25);
  upDown.show();
  QSignalSpy up(&upDown, &vesk::controls::UpDown::UpClick);
  QSignalSpy down(&upDown, &vesk::controls::UpDown::DownClick);

  EXPECT_EQ(upDown.upButton()->geometry(), QRect(0, 0, 16, 12));
  EXPECT_EQ(upDown.downButton()->geometry(), QRect(0, 12, 16, 13));
  QTest::mouseClick(upDown.upButton(), Qt::LeftButton);
  QTest::mouseClick(upDown.downButton(), Qt::LeftButton);
  QTest::mouseClick(upDown.downButton(), Qt::LeftButton);
  EXPECT_EQ(up.count(), 1);
  EXPECT_EQ(down.count(), 2);

  QTest::keyClick(&upDown, Qt::Key_Up);
  QTest::keyClick(&upDown, Qt::Key_Down);
  QTest::keyClick(&upDown, Qt::Key_Left);
  EXPECT_EQ(up.count(), 2);
  EXPECT_EQ(down.count(), 3);

  // Held down, the arrow repeats.
  QTest::mousePress(upDown.upButton(), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return up.count() >= 4; }, 5000));
  QTest::mouseRelease(upDown.upButton(), Qt::LeftButton);
}

}  // namespace
