#include "platform/system/display_start.h"

#include <QThreadPool>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vesk::system {
namespace {

const char* startingProgram = "";

// Warnings while the display opens, passed on once it has opened; when it
// cannot, they only repeat what the one line says.
struct HeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};
std::vector<HeldMessage> held;

std::string NoDisplayReason() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && platform != "xcb")
    return "cannot start on the display through the Qt platform \"" + platform.toStdString() + "\"";
  const QByteArray display = qgetenv("DISPLAY");
  if (display.isEmpty()) {
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
               ? "no display to open: DISPLAY is not set (it runs in a graphical desktop session)"
               : "no X display: DISPLAY is not set (on Wayland it runs through XWayland)";
  }
  return "cannot open the display \"" + display.toStdString() + "\"";
}

void WhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg && text.contains("platform plugin")) {
    std::fprintf(stderr, "%s: %s\n", startingProgram, NoDisplayReason().c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
  if (type == QtFatalMsg) {
    qInstallMessageHandler(nullptr);
    qt_message_output(type, context, text);
    return;
  }
  held.push_back({type, context.category ? context.category : "", text});
}

}  // namespace

std::unique_ptr<QApplication> OpenDisplayOrExit(int& argc, char** argv, const char* program) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  startingProgram = program;
  const QtMessageHandler previous = qInstallMessageHandler(WhileOpening);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);
  for (const HeldMessage& message : held) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
    qt_message_output(message.type, context, message.text);
  }
  held.clear();
  QApplication::setApplicationName(program);
  // The toolkit's worker pool (smooth scaling of the icons at start-up, a
  // thread a core) lets its threads go a second after their last job, not
  // thirty: at rest the programs keep only their own threads.
  QThreadPool::globalInstance()->setExpiryTimeout(1000);
  return application;
}

}  // namespace vesk::system
