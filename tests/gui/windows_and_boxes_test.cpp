// Centring windows and the message-box seam, on real widgets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/system/message_box.h"
#include "platform/system/window_utils.h"

namespace {

using vesk::system::MessageIcon;

struct RecordedMessage {
  QString text;
  QString title;
  MessageIcon icon;
};

// Records messages instead of showing them for the life of the object.
class MessageRecorder {
 public:
  MessageRecorder() {
    vesk::system::SetMessageBoxHandler([this](const QString& text, const QString& title, MessageIcon icon) {
      messages.push_back({text, title, icon});
    });
  }
  ~MessageRecorder() { vesk::system::SetMessageBoxHandler(nullptr); }
  std::vector<RecordedMessage> messages;
};

// Sets the program's name for one test.
class ApplicationName {
 public:
  explicit ApplicationName(const QString& name) : saved_(QCoreApplication::applicationName()) {
    QCoreApplication::setApplicationName(name);
  }
  ~ApplicationName() { QCoreApplication::setApplicationName(saved_); }

 private:
  QString saved_;
};

// Runs `onBox` on the first modal message box that opens; gives up after 5 s
// by closing whatever modal window is open so that a fault cannot hang the run.
void WhenMessageBoxOpens(std::function<void(QMessageBox*)> onBox) {
  auto* timer = new QTimer(qApp);
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, onBox]() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      timer->stop();
      timer->deleteLater();
      onBox(box);
    } else if (++*tries > 500) {
      timer->stop();
      timer->deleteLater();
      if (modal) modal->close();
    }
  });
  timer->start(10);
}

// Other tests in this binary may leave windows of their own; count only boxes.
int OpenMessageBoxes() {
  int count = 0;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<QMessageBox*>(widget)) ++count;
  return count;
}

struct SeenBox {
  bool seen = false;
  QString text;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  bool okButton = false;
};

void RecordAndClickOk(SeenBox& seen, QMessageBox* box) {
  seen.seen = true;
  seen.text = box->text();
  seen.title = box->windowTitle();
  seen.icon = box->icon();
  seen.buttons = static_cast<int>(box->buttons().size());
  QAbstractButton* ok = box->button(QMessageBox::Ok);
  seen.okButton = ok != nullptr;
  if (ok) {
    ok->click();
  } else {
    box->close();
  }
}

TEST(ShowErrorMessage, GoesThroughTheSeamWithTheProgramsTitle) {
  MessageRecorder recorder;
  {
    ApplicationName name("Vesk");
    vesk::system::ShowErrorMessage(QStringLiteral("ﾚｼﾞｽﾄﾘのｱｸｾｽに失敗しました。"));
  }
  {
    ApplicationName name("VeskMove");
    vesk::system::ShowErrorMessage(QStringLiteral("second"));
  }
  ASSERT_EQ(recorder.messages.size(), 2u);
  EXPECT_EQ(recorder.messages[0].text, QStringLiteral("ﾚｼﾞｽﾄﾘのｱｸｾｽに失敗しました。"));
  EXPECT_EQ(recorder.messages[0].title, QStringLiteral("Vesk"));
  EXPECT_EQ(recorder.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(recorder.messages[1].title, QStringLiteral("VeskMove"));
  EXPECT_EQ(OpenMessageBoxes(), 0);
}

TEST(ShowErrorMessage, RealBoxHasStopIconAndOneOkButton) {
  ApplicationName name("Vesk");
  SeenBox seen;
  WhenMessageBoxOpens([&seen](QMessageBox* box) { RecordAndClickOk(seen, box); });
  vesk::system::ShowErrorMessage(QStringLiteral("failed"));
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.text, QStringLiteral("failed"));
  EXPECT_EQ(seen.title, QStringLiteral("Vesk"));
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_TRUE(seen.okButton);
}

TEST(ShowMessage, RealBoxWithoutIconIsModalAndCleansUp) {
  SeenBox seen;
  bool modal = false;
  WhenMessageBoxOpens([&](QMessageBox* box) {
    modal = box->isModal();
    RecordAndClickOk(seen, box);
  });
  vesk::system::ShowMessage(nullptr, QStringLiteral("Veskは既に起動されています。"), QStringLiteral("Vesk"),
                        MessageIcon::None);
  ASSERT_TRUE(seen.seen);
  EXPECT_TRUE(modal);
  EXPECT_EQ(seen.text, QStringLiteral("Veskは既に起動されています。"));
  EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen.buttons, 1);
  QApplication::processEvents();
  EXPECT_EQ(OpenMessageBoxes(), 0);
}

TEST(ShowMessage, SurvivesItsParentClosingMeanwhile) {
  QPointer<QWidget> parent = new QWidget;
  parent->show();
  bool seen = false;
  WhenMessageBoxOpens([&](QMessageBox*) {
    seen = true;
    delete parent.data();
  });
  vesk::system::ShowMessage(parent, QStringLiteral("text"), QStringLiteral("Vesk"), MessageIcon::Warning);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(parent.isNull());
  QApplication::processEvents();
  EXPECT_EQ(OpenMessageBoxes(), 0);
}

TEST(ShowMessage, HandlerCanBeRemoved) {
  {
    MessageRecorder recorder;
    vesk::system::ShowMessage(nullptr, QStringLiteral("a"), QStringLiteral("t"), MessageIcon::Information);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].icon, MessageIcon::Information);
  }
  // With the handler gone the real box opens again.
  SeenBox seen;
  WhenMessageBoxOpens([&seen](QMessageBox* box) { RecordAndClickOk(seen, box); });
  vesk::system::ShowMessage(nullptr, QStringLiteral("b"), QStringLiteral("t"), MessageIcon::Question);
  EXPECT_TRUE(seen.seen);
  EXPECT_EQ(seen.icon, QMessageBox::Question);
}

// Resizes a shown window so that its frame has the given outer size.
void SetOuterSize(QWidget& window, QSize outer) {
  const QSize frame = window.frameGeometry().size() - window.size();
  window.resize(outer - frame);
  QApplication::processEvents();
}

TEST(CenterForm, CentresTheOuterFrameOnTheScreen) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect area = screen->geometry();

  // slack = screen size − outer size, in pixels; the frame lands at slack ÷ 2,
  // a half pixel going to the even neighbour. The offscreen platform moves
  // framed windows to negative places inexactly, so those use a frameless one.
  struct Case {
    bool framed;
    QSize slack;
    QPoint expected;
  };
  const Case cases[] = {
      {true, {200, 100}, {100, 50}},
      {true, {201, 99}, {100, 50}},  // 100.5 → 100, 49.5 → 50
      {true, {203, 97}, {102, 48}},  // 101.5 → 102, 48.5 → 48
      {true, {0, 0}, {0, 0}},
      {false, {-1, -3}, {0, -2}},  // −0.5 → 0, −1.5 → −2
      {false, {-200, -401}, {-100, -200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.framed ? "framed" : "frameless") << " slack " << c.slack.width() << ","
                                    << c.slack.height());
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint, !c.framed);
    window.setMinimumSize(1, 1);
    window.show();
    const QSize outer = area.size() - c.slack;
    SetOuterSize(window, outer);
    ASSERT_EQ(window.frameGeometry().size(), outer);
    if (c.framed) {
      ASSERT_NE(window.size(), outer) << "the platform gave the window no frame";
    }
    window.move(13, 17);
    vesk::system::CenterForm(&window);
    QApplication::processEvents();
    EXPECT_EQ(window.frameGeometry().topLeft(), area.topLeft() + c.expected);
  }
}

TEST(CenterForm, FormNotYetShownUsesTheSizeItWillShowWith) {
  const QRect area = QGuiApplication::primaryScreen()->geometry();
  QWidget fixed;
  fixed.setFixedSize(area.width() - 300, area.height() - 201);
  vesk::system::CenterForm(&fixed);
  EXPECT_EQ(fixed.pos(), area.topLeft() + QPoint(150, 100));

  // Without a size of its own a form takes its size hint when shown; centre that.
  QWidget unsized;
  unsized.setMinimumSize(area.width() - 100, area.height() - 60);
  vesk::system::CenterForm(&unsized);
  EXPECT_EQ(unsized.size(), QSize(area.width() - 100, area.height() - 60));
  EXPECT_EQ(unsized.pos(), area.topLeft() + QPoint(50, 30));
}

TEST(WhenExposed, RunsOnceWhenTheShownWindowIsFirstExposedAndAtOnceAfterwards) {
  QWidget window;
  window.resize(120, 80);
  int runs = 0;
  QSize outerSeen;
  vesk::system::WhenExposed(&window, [&] {
    ++runs;
    outerSeen = window.frameGeometry().size();
  });
  EXPECT_EQ(runs, 0) << "ran before the window was shown";
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(runs, 1);
  EXPECT_NE(outerSeen, window.size()) << "ran before the frame was known";

  // Later moves, a user's among them, do not place the window again.
  window.move(40, 30);
  QApplication::processEvents();
  EXPECT_EQ(runs, 1);

  vesk::system::WhenExposed(&window, [&] { ++runs; });
  EXPECT_EQ(runs, 2);
}

}  // namespace
