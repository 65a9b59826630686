#include "platform/session/session.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariant>
#include <memory>
#include <vector>

namespace vesk::session {
namespace {

// One service that can end the session, with its two requests.
struct Requester {
  bool systemBus;
  const char* service;
  const char* path;
  const char* interface;
  const char* method[2];  // shut down, restart
  QVariantList arguments[2];
};

// In the order asked: the session managers, then logind. Plasma's
// ksmserver takes (confirm: no, type: halt 2 / reboot 1, mode: default).
const std::vector<Requester>& Requesters() {
  static const std::vector<Requester> requesters = {
      {false, "org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
       {"Shutdown", "Reboot"}, {{}, {}}},
      {false, "org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown",
       {"logoutAndShutdown", "logoutAndReboot"}, {{}, {}}},
      {false, "org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface", {"logout", "logout"},
       {{0, 2, -1}, {0, 1, -1}}},
      {false, "org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager",
       {"Shutdown", "Restart"}, {{true}, {true}}},
      {true, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
       {"PowerOff", "Reboot"}, {{true}, {true}}},
  };
  return requesters;
}

// Errors that say this service is not there to ask, so the next one is.
bool IsAbsent(const QDBusError& error) {
  switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::Disconnected:
      return true;
    default:
      return error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
  }
}

// logind may wait for the user to authenticate.
constexpr int kAuthorisationTimeoutMs = 5 * 60 * 1000;

std::function<void(SessionEnd)>& Handler() {
  static std::function<void(SessionEnd)> handler;
  return handler;
}

struct Request {
  SessionEnd kind;
  SessionEndDone done;
  SessionEndResult result;
};

void Ask(const std::shared_ptr<Request>& request, std::size_t index) {
  const auto& requesters = Requesters();
  if (index >= requesters.size()) {
    if (request->done) request->done(request->result);
    return;
  }
  const Requester& requester = requesters[index];
  QDBusConnection bus = requester.systemBus ? QDBusConnection::systemBus() : QDBusConnection::sessionBus();
  if (!bus.isConnected()) return Ask(request, index + 1);

  const int which = request->kind == SessionEnd::Shutdown ? 0 : 1;
  QDBusMessage call =
      QDBusMessage::createMethodCall(requester.service, requester.path, requester.interface, requester.method[which]);
  call.setArguments(requester.arguments[which]);
  // A session manager is asked only when it runs; logind may be started,
  // and it may have polkit ask the user for authorisation.
  call.setAutoStartService(requester.systemBus);
  call.setInteractiveAuthorizationAllowed(requester.systemBus);

  auto* watcher = new QDBusPendingCallWatcher(
      bus.asyncCall(call, requester.systemBus ? kAuthorisationTimeoutMs : -1));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [request, index](QDBusPendingCallWatcher* finished) {
    finished->deleteLater();
    const QDBusPendingReply<> reply = *finished;
    request->result.service = Requesters()[index].service;
    request->result.error = reply.isError() ? reply.error().name() : QString();
    if (reply.isError() && IsAbsent(reply.error())) return Ask(request, index + 1);
    // Taken on or refused: a refusal is the answer, never a reason to go
    // round the session manager to logind.
    request->result.accepted = !reply.isError();
    if (request->done) request->done(request->result);
  });
}

}  // namespace

void ExitSession(SessionEnd kind, SessionEndDone done) {
  if (Handler()) return Handler()(kind);
  auto request = std::make_shared<Request>();
  request->kind = kind;
  request->done = std::move(done);
  Ask(request, 0);
}

void SetExitSessionHandler(std::function<void(SessionEnd)> handler) { Handler() = std::move(handler); }

}  // namespace vesk::session
