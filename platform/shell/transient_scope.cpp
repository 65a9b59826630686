/*
 * Asks the systemd user manager over the session bus to put a started process into a scope unit of
 * its own. PlaceInOwnScope names the unit, gets the connection, registers the D-Bus types and
 * sends the request without waiting for the answer. That arrives through Qt's event loop, and
 * nothing but a log line can come of it. The structs and their stream operators give the request
 * the D-Bus signature that the manager expects.
 */
#include "platform/shell/transient_scope.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFile>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/glib/user_folders.h"

namespace vesk::shell::detail {

// A property of the unit to make, (sv).
struct UnitProperty {
  QString name;
  QDBusVariant value;
};

// An auxiliary unit to make with it, (sa(sv)); none is asked for.
struct AuxiliaryUnit {
  QString name;
  QList<UnitProperty> properties;
};

// The order of the fields and the structure around them make the signature (sv); operator>> must
// read them in the same order.
QDBusArgument& operator<<(QDBusArgument& out, const UnitProperty& property) {
  out.beginStructure();
  out << property.name << property.value;
  out.endStructure();
  return out;
}

// Nothing here reads such a value, but qDBusRegisterMetaType needs both operators to compile.
const QDBusArgument& operator>>(const QDBusArgument& in, UnitProperty& property) {
  in.beginStructure();
  in >> property.name >> property.value;
  in.endStructure();
  return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const AuxiliaryUnit& unit) {
  out.beginStructure();
  // Writing the nested list uses the operator of UnitProperty and yields a(sv).
  out << unit.name << unit.properties;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, AuxiliaryUnit& unit) {
  in.beginStructure();
  in >> unit.name >> unit.properties;
  in.endStructure();
  return in;
}

}  // namespace vesk::shell::detail

// Must stand at global scope, and before the first qDBusRegisterMetaType or QVariant::fromValue
// with these types.
Q_DECLARE_METATYPE(vesk::shell::detail::UnitProperty)
Q_DECLARE_METATYPE(vesk::shell::detail::AuxiliaryUnit)

namespace vesk::shell::detail {
namespace {

// The longest unit name that systemd accepts, prefix and suffix included.
constexpr std::size_t kMaxUnitName = 255;
constexpr int kAnswerTimeoutMs = 10000;
constexpr char kConnectionName[] = "vesk-shell-scopes";

// A dash is left out because it separates the parts of the unit name, and a backslash because it
// begins an escape. A dot is refused only in first place.
bool IsUnitNameCharacter(char c, bool first) {
  if (c >= 'a' && c <= 'z') return true;
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= '0' && c <= '9') return true;
  return c == ':' || c == '_' || (c == '.' && !first);
}

// The static makes the registration run once, however many processes are placed. It must come
// before the request is sent, or Qt cannot marshal the lists.
void RegisterTypes() {
  static const bool registered = [] {
    qDBusRegisterMetaType<UnitProperty>();
    qDBusRegisterMetaType<QList<UnitProperty>>();
    qDBusRegisterMetaType<AuxiliaryUnit>();
    qDBusRegisterMetaType<QList<AuxiliaryUnit>>();
    return true;
  }();
  (void)registered;
}

// An address only where a bus exists: libdbus would otherwise try to start
// one for the session.
QString SessionBusAddress() {
  // A variable that is set but empty counts as not set.
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    return QString::fromLocal8Bit(address);
  const std::string runtime = glib::UserRuntimeFolder();
  if (runtime.empty()) return {};
  const std::string socket = runtime + "/bus";
  struct stat info {};
  if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
  // Escaped as D-Bus addresses want: all but [-0-9A-Za-z_/.\*] as %XX.
  const QByteArray escaped = QByteArray(socket.c_str()).toPercentEncoding("/\\*", "~");
  // "/run/user/1000" gives "unix:path=/run/user/1000/bus"; a space in the folder would come out as
  // %20.
  return QStringLiteral("unix:path=") + QString::fromLatin1(escaped);
}

// A connection of the shell's own (Qt keeps it by name), made again when
// the bus has gone.
std::optional<QDBusConnection> Connection(const std::string& unit, const FailureLog& log) {
  // This only looks the name up; for a name not yet in use the object is simply not connected.
  QDBusConnection connection(QString::fromLatin1(kConnectionName));
  if (connection.isConnected()) return connection;
  // Qt would hand back the dead connection for as long as its name is taken, so the name is freed
  // before connecting again.
  QDBusConnection::disconnectFromBus(QString::fromLatin1(kConnectionName));
  const QString address = SessionBusAddress();
  // Having no bus is not logged as a failure; the process just stays without a scope.
  if (address.isEmpty()) return std::nullopt;
  connection = QDBusConnection::connectToBus(address, QString::fromLatin1(kConnectionName));
  if (connection.isConnected()) return connection;
  if (log) log("StartTransientUnit: " + unit + ": " + connection.lastError().message().toStdString());
  // Comes after lastError has been read, and leaves the name free for the next attempt.
  QDBusConnection::disconnectFromBus(QString::fromLatin1(kConnectionName));
  return std::nullopt;
}

QDBusMessage ScopeRequest(std::int64_t pid, const std::string& unit, const std::string& appId) {
  QDBusMessage request = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
      QStringLiteral("org.freedesktop.systemd1.Manager"), QStringLiteral("StartTransientUnit"));
  // The bus must not try to start a manager; where none runs, the call fails and the answer
  // handler stays silent.
  request.setAutoStartService(false);
  // The value types must match the unit's properties: PIDs is an array of unsigned 32-bit numbers,
  // hence QList<uint>. CollectMode lets systemd unload the scope even after it has failed.
  const QList<UnitProperty> properties{
      {QStringLiteral("Description"),
       QDBusVariant(QString::fromStdString("Application launched by Vesk: " + appId))},
      {QStringLiteral("PIDs"), QDBusVariant(QVariant::fromValue(QList<uint>{static_cast<uint>(pid)}))},
      {QStringLiteral("CollectMode"), QDBusVariant(QStringLiteral("inactive-or-failed"))},
  };
  // The arguments follow StartTransientUnit's order: name, mode, properties, auxiliary units. The
  // last list is sent although empty, since the signature requires it.
  request << QString::fromStdString(unit) << QStringLiteral("fail") << QVariant::fromValue(properties)
          << QVariant::fromValue(QList<AuxiliaryUnit>{});
  return request;
}

}  // namespace

// "foo-bar" with pid 42 gives "app-vesk-foo\x2dbar-42.scope". Prefix and suffix take 9 characters
// each there, leaving 237 of the 255 for the escaped id.
std::string ScopeUnitName(std::string_view appId, std::int64_t pid) {
  const std::string prefix = "app-vesk-";
  const std::string suffix = "-" + std::to_string(pid) + ".scope";
  std::string id;
  for (std::size_t i = 0; i < appId.size(); ++i) {
    // Room for the longest form: a backslash, an x, two hex digits and the closing null.
    char escaped[5];
    const char c = appId[i];
    if (IsUnitNameCharacter(c, i == 0)) {
      escaped[0] = c;
      escaped[1] = '\0';
    } else {
      // Without the cast a byte above 0x7f could be negative and print as more than two digits.
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
    }
    // Measured before appending, so a long id is cut between characters and never within an
    // escape; the pid and ".scope" always fit.
    if (prefix.size() + id.size() + std::char_traits<char>::length(escaped) + suffix.size() > kMaxUnitName) break;
    id += escaped;
  }
  if (id.empty()) id = "program";
  return prefix + id + suffix;
}

void PlaceInOwnScope(std::int64_t pid, const std::string& appId, const FailureLog& log) {
  if (pid <= 0) return;
  const std::string unit = ScopeUnitName(appId, pid);
  const std::optional<QDBusConnection> connection = Connection(unit, log);
  if (!connection) return;
  RegisterTypes();
  // The timeout bounds the wait for the answer, not this call, which returns at once.
  const QDBusPendingCall answer = connection->asyncCall(ScopeRequest(pid, unit, appId), kAnswerTimeoutMs);
  // Owned by the application until the answer comes.
  auto* watcher = new QDBusPendingCallWatcher(answer, QCoreApplication::instance());
  // unit and log are captured by value, because this function has returned by the time the answer
  // comes.
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [unit, log](QDBusPendingCallWatcher* finished) {
    // Deferred because the watcher is still emitting its signal; deleting it here would destroy
    // the sender under Qt.
    finished->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> reply = *finished;
    if (!reply.isError()) return;
    // No user manager is normal outside a systemd session.
    const QDBusError& error = reply.error();
    if (error.type() == QDBusError::ServiceUnknown ||
        error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
      return;
    if (log)
      log("StartTransientUnit: " + unit + ": " + error.name().toStdString() + ": " + error.message().toStdString());
  });
}

}  // namespace vesk::shell::detail
