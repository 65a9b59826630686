/*
 * Leads several kinds of ending to one callback. More than one can occur in a run, a signal
 * followed by the quit for instance, so the callback must bear being called again, as
 * Form_QueryUnload does.
 */
#include "bar/main/session_end.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>

namespace vesk {
namespace {

int signalPipe[2] = {-1, -1};

// Runs in signal context, where write is allowed but Qt calls and memory allocation are not.
void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] auto written = write(signalPipe[1], &byte, 1);
}

}  // namespace

void CallOnSessionEnd(QObject* context, std::function<void()> shutdown) {
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, context, [shutdown](QSessionManager&) { shutdown(); });
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, context, shutdown);

  // A signal only writes a byte; the shutdown runs on the event loop.
  if (signalPipe[0] < 0 && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, context);
  QObject::connect(notifier, &QSocketNotifier::activated, context, [shutdown] {
    char byte = 0;
    [[maybe_unused]] auto read = ::read(signalPipe[0], &byte, 1);
    shutdown();
  });
  // Installed last, once the socket pair and its reader exist; if the pair cannot be made, the
  // signals keep their earlier handling.
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}

}  // namespace vesk
