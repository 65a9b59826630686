// Stand-ins for the services that end a session: GNOME's, Plasma's and
// Xfce's session managers on the session bus, logind on the system bus.
// Each records the calls it receives, one line each, and answers them.
//
// Usage: vesk_fake_session RECORD-FILE [--refuse] SERVICE...
//   SERVICE: gnome, kde, ksmserver, xfce, logind
// Prints "ready" once every name is owned; runs until it is killed.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QVariant>
#include <cstdio>

namespace {

// A name on the command line picks a row of the table, the row becomes one object on its bus, and
// a call that object accepts becomes a line in the record file they share. The row also decides
// what is accepted: a method outside its list gets an error and leaves no line. "ready" is printed
// last, so whoever waits for it can call at once.
struct Fake {
  bool systemBus;
  const char* service;
  const char* path;
  const char* interface;
  QStringList methods;
};

const QMap<QString, Fake>& Fakes() {
  static const QMap<QString, Fake> fakes = {
      {"gnome", {false, "org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
                 {"Shutdown", "Reboot", "Logout"}}},
      {"kde", {false, "org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown",
               {"logout", "logoutAndShutdown", "logoutAndReboot"}}},
      {"ksmserver", {false, "org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface", {"logout"}}},
      {"xfce", {false, "org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager",
                {"Shutdown", "Restart", "Logout"}}},
      {"logind", {true, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                  {"PowerOff", "Reboot", "Suspend"}}},
  };
  return fakes;
}

class FakeObject : public QDBusVirtualObject {
 public:
  FakeObject(const Fake& fake, bool refuse, QFile& record) : fake_(fake), refuse_(refuse), record_(record) {}

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    // A call that names no interface ends here too, since an empty name differs from the row's.
    // Returning true tells Qt the message has been answered.
    if (message.interface() != fake_.interface || !fake_.methods.contains(message.member())) {
      connection.send(message.createErrorReply(QDBusError::UnknownMethod, "no such method"));
      return true;
    }
    QStringList arguments;
    // Arguments are written in their string form: the numbers 0, 2 and -1 give "(0,2,-1)", a true
    // boolean gives "(true)".
    for (const QVariant& argument : message.arguments()) arguments << argument.toString();
    QString line = QString("%1 %2.%3(%4)").arg(fake_.service, fake_.interface, message.member(), arguments.join(','));
    if (message.isInteractiveAuthorizationAllowed()) line += " interactive";
    record_.write(line.toUtf8() + '\n');
    // The line must be in the file before the reply goes out, as the caller may read the file as
    // soon as it has its answer. A refused call is recorded as well.
    record_.flush();
    connection.send(refuse_ ? message.createErrorReply("org.freedesktop.DBus.Error.AccessDenied", "refused")
                            : message.createReply());
    return true;
  }
  QString introspect(const QString&) const override { return {}; }

 private:
  // A copy, because main's `fake` ends with each turn of its loop. The file is only referred to
  // and must outlive this object.
  const Fake fake_;
  bool refuse_;
  QFile& record_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList arguments = app.arguments().mid(1);
  if (arguments.isEmpty()) {
    std::fprintf(stderr, "usage: vesk_fake_session RECORD-FILE [--refuse] SERVICE...\n");
    return 2;
  }
  QFile record(arguments.takeFirst());
  if (!record.open(QIODevice::Append)) return 2;
  // The flag may stand anywhere after the file and holds for all services named; what remains is
  // service names.
  const bool refuse = arguments.removeAll("--refuse") > 0;

  // The bus keeps plain pointers to these objects, so each has its own allocation and stays put
  // when the vector grows.
  std::vector<std::unique_ptr<FakeObject>> objects;
  for (const QString& name : arguments) {
    if (!Fakes().contains(name)) {
      std::fprintf(stderr, "vesk_fake_session: unknown service %s\n", qPrintable(name));
      return 2;
    }
    const Fake fake = Fakes().value(name);
    QDBusConnection bus = fake.systemBus ? QDBusConnection::systemBus() : QDBusConnection::sessionBus();
    objects.push_back(std::make_unique<FakeObject>(fake, refuse, record));
    // The object comes before the name: a client that sees the name appear then finds the object
    // behind it. A name that already has an owner fails here.
    if (!bus.registerVirtualObject(fake.path, objects.back().get()) || !bus.registerService(fake.service)) {
      std::fprintf(stderr, "vesk_fake_session: cannot own %s: %s\n", fake.service, qPrintable(bus.lastError().message()));
      return 1;
    }
  }
  std::printf("ready\n");
  // Into a pipe the output is buffered, and exec does not return to flush it.
  std::fflush(stdout);
  return QCoreApplication::exec();
}
