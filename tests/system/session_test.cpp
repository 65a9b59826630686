// The session-end requests, sent over private buses to stand-in services
// that record what they receive.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <memory>
#include <optional>
#include <string>

#include "platform/session/session.h"
#include "tests/support/private_bus.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::session::SessionEnd;
using vesk::session::SessionEndResult;

// Both buses are our own before anything connects to one.
class PrivateBuses : public testing::Environment {
 public:
  void SetUp() override {
    session_ = std::make_unique<testsupport::PrivateBus>();
    system_ = std::make_unique<testsupport::PrivateBus>();
    setenv("DBUS_SESSION_BUS_ADDRESS", session_->address().c_str(), 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", system_->address().c_str(), 1);
  }

 private:
  std::unique_ptr<testsupport::PrivateBus> session_, system_;
};

// The process holds its bus names for as long as this object lives, so a test sets who is running
// by what it keeps in scope. Each object has its own directory, which keeps the records of two of
// them apart.
class FakeServices {
 public:
  explicit FakeServices(const QStringList& services, bool refuse = false) {
    QStringList arguments{QString::fromStdString((dir_ / "calls").string())};
    if (refuse) arguments << "--refuse";
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(VESK_FAKE_SESSION, arguments + services);
    // The word comes once all names are owned, so a request made after this constructor finds
    // them. A process that exits early, for example on an unknown service, ends the wait without
    // it.
    const bool ready = process_.waitForReadyRead(10000) && process_.readLine().trimmed() == "ready";
    EXPECT_TRUE(ready) << "the stand-in for " << services.join(' ').toStdString() << " did not start";
  }
  ~FakeServices() {
    process_.kill();
    process_.waitForFinished();
  }
  // The calls received, one line each.
  std::string Calls() const {
    // A file that cannot be opened reads the same as one with no calls.
    QFile file(QString::fromStdString((dir_ / "calls").string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }

 private:
  testsupport::TempDir dir_;
  QProcess process_;
};

// The outcome, or none when `done` did not come within ten seconds.
std::optional<SessionEndResult> Request(SessionEnd kind) {
  // Shared with the callback, which may still run after this function has given up; a local
  // variable would be gone by then.
  auto result = std::make_shared<std::optional<SessionEndResult>>();
  vesk::session::ExitSession(kind, [result](const SessionEndResult& r) { *result = r; });
  QElapsedTimer clock;
  // The loop below runs the events on this thread, so that replies from the bus can arrive. If
  // `done` was called before ExitSession returned, it is not entered at all.
  clock.start();
  while (!*result && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return *result;
}

struct AskCase {
  const char* desktop;
  QStringList running;
  SessionEnd kind;
  const char* call;  // as the stand-in records it
};

TEST(SessionTest, AsksTheSessionManagerThatRunsAndElseLogind) {
  const AskCase cases[] = {
      {"GNOME", {"gnome"}, SessionEnd::Shutdown, "org.gnome.SessionManager org.gnome.SessionManager.Shutdown()"},
      {"GNOME", {"gnome"}, SessionEnd::Restart, "org.gnome.SessionManager org.gnome.SessionManager.Reboot()"},
      {"Plasma", {"kde"}, SessionEnd::Shutdown, "org.kde.Shutdown org.kde.Shutdown.logoutAndShutdown()"},
      {"Plasma", {"kde"}, SessionEnd::Restart, "org.kde.Shutdown org.kde.Shutdown.logoutAndReboot()"},
      {"older Plasma", {"ksmserver"}, SessionEnd::Shutdown,
       "org.kde.ksmserver org.kde.KSMServerInterface.logout(0,2,-1)"},
      {"older Plasma", {"ksmserver"}, SessionEnd::Restart,
       "org.kde.ksmserver org.kde.KSMServerInterface.logout(0,1,-1)"},
      {"Xfce", {"xfce"}, SessionEnd::Shutdown, "org.xfce.SessionManager org.xfce.Session.Manager.Shutdown(true)"},
      {"Xfce", {"xfce"}, SessionEnd::Restart, "org.xfce.SessionManager org.xfce.Session.Manager.Restart(true)"},
      {"no desktop", {"logind"}, SessionEnd::Shutdown,
       "org.freedesktop.login1 org.freedesktop.login1.Manager.PowerOff(true) interactive"},
      {"no desktop", {"logind"}, SessionEnd::Restart,
       "org.freedesktop.login1 org.freedesktop.login1.Manager.Reboot(true) interactive"},
      // logind is not asked behind the desktop's back.
      {"GNOME with logind", {"gnome", "logind"}, SessionEnd::Shutdown,
       "org.gnome.SessionManager org.gnome.SessionManager.Shutdown()"},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.desktop) + (c.kind == SessionEnd::Shutdown ? ", shut down" : ", restart");
    FakeServices services(c.running);
    const auto result = Request(c.kind);
    ASSERT_TRUE(result) << what << ": no answer";
    EXPECT_TRUE(result->accepted) << what << ": " << result->error.toStdString();
    // The whole file is compared, so a second call fails the case too. With "gnome" and "logind"
    // in one process both write to this file, and a call to logind would show as an extra line.
    EXPECT_EQ(services.Calls(), std::string(c.call) + "\n") << what;
  }
}

// logind runs as a second process that would accept, so falling back to it would turn the result
// into a success and leave a line in its own record.
TEST(SessionTest, ARefusalIsTheAnswerAndLogindIsNotAskedInstead) {
  FakeServices desktop({"gnome"}, /*refuse=*/true);
  FakeServices logind({"logind"});
  const auto result = Request(SessionEnd::Restart);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->accepted);
  EXPECT_EQ(result->service, "org.gnome.SessionManager");
  // The error is the D-Bus error name, not the message text "refused" sent along with it.
  EXPECT_EQ(result->error, "org.freedesktop.DBus.Error.AccessDenied");
  EXPECT_EQ(desktop.Calls(), "org.gnome.SessionManager org.gnome.SessionManager.Reboot()\n");
  EXPECT_EQ(logind.Calls(), "");
}

TEST(SessionTest, WithNobodyToAskTheRequestFailsAtOnce) {
  QElapsedTimer clock;
  clock.start();
  const auto result = Request(SessionEnd::Shutdown);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->accepted);
  EXPECT_EQ(result->service, "org.freedesktop.login1");
  EXPECT_FALSE(result->error.isEmpty());
  // Half of what Request allows, so a failure that came only after a long wait does not pass.
  EXPECT_LT(clock.elapsed(), 5000);
}

}  // namespace

int main(int argc, char** argv) {
  // Made before the tests run, since the event processing in Request and the child processes rely
  // on it.
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  // GoogleTest takes ownership of the environment and calls its SetUp before the first test.
  testing::AddGlobalTestEnvironment(new PrivateBuses);
  return RUN_ALL_TESTS();
}
