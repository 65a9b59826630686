#include "platform/shell/transient_scope.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/glib/glib_ptr.h"
#include "platform/glib/user_folders.h"

namespace shell::detail {
namespace {

using glib::CharPtr;
using glib::ErrorPtr;

constexpr std::size_t kMaxUnitName = 255;

bool IsUnitNameCharacter(char c, bool first) {
  if (c >= 'a' && c <= 'z') return true;
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= '0' && c <= '9') return true;
  return c == ':' || c == '_' || (c == '.' && !first);
}

struct ScopeRequest {
  std::int64_t pid;
  std::string unit;
  std::string appId;
  FailureLog log;
};

// One private connection, made again when the bus has gone. (The shared
// session connection would end the whole program when the bus goes away.)
GDBusConnection*& Connection() {
  static GDBusConnection* connection = nullptr;
  return connection;
}

// An address only where a bus exists: GIO would otherwise try to start one.
std::string SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
  const std::string runtime = glib::UserRuntimeFolder();
  if (runtime.empty()) return {};
  const std::string socket = runtime + "/bus";
  struct stat info {};
  if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
  const CharPtr escaped(g_dbus_address_escape_value(socket.c_str()));
  return std::string("unix:path=") + escaped.get();
}

void OnAnswer(GObject* source, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<ScopeRequest> request(static_cast<ScopeRequest*>(data));
  GError* raw = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &raw);
  if (reply) g_variant_unref(reply);
  const ErrorPtr error(raw);
  if (!error) return;
  // No user manager is normal outside a systemd session.
  const bool noManager = g_error_matches(raw, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                         g_error_matches(raw, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER);
  if (!noManager && request->log) request->log("StartTransientUnit: " + request->unit + ": " + error->message);
}

void Ask(GDBusConnection* connection, std::unique_ptr<ScopeRequest> request) {
  GVariantBuilder pids;
  g_variant_builder_init(&pids, G_VARIANT_TYPE("au"));
  g_variant_builder_add(&pids, "u", static_cast<guint32>(request->pid));
  GVariantBuilder properties;
  g_variant_builder_init(&properties, G_VARIANT_TYPE("a(sv)"));
  const std::string description = "Application launched by Vesk: " + request->appId;
  g_variant_builder_add(&properties, "(sv)", "Description", g_variant_new_string(description.c_str()));
  g_variant_builder_add(&properties, "(sv)", "PIDs", g_variant_builder_end(&pids));
  g_variant_builder_add(&properties, "(sv)", "CollectMode", g_variant_new_string("inactive-or-failed"));
  GVariantBuilder auxiliary;
  g_variant_builder_init(&auxiliary, G_VARIANT_TYPE("a(sa(sv))"));
  GVariant* parameters =
      g_variant_new("(ssa(sv)a(sa(sv)))", request->unit.c_str(), "fail", &properties, &auxiliary);
  g_dbus_connection_call(connection, "org.freedesktop.systemd1", "/org/freedesktop/systemd1",
                         "org.freedesktop.systemd1.Manager", "StartTransientUnit", parameters,
                         G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 10000, nullptr, OnAnswer,
                         request.release());
}

void OnConnected(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<ScopeRequest> request(static_cast<ScopeRequest*>(data));
  GError* raw = nullptr;
  GDBusConnection* made = g_dbus_connection_new_for_address_finish(result, &raw);
  const ErrorPtr error(raw);
  if (!made) {
    if (request->log) request->log("StartTransientUnit: " + request->unit + ": " + error->message);
    return;
  }
  GDBusConnection*& connection = Connection();
  if (connection && !g_dbus_connection_is_closed(connection)) {
    g_object_unref(made);  // another launch connected first
  } else {
    if (connection) g_object_unref(connection);
    connection = made;
  }
  Ask(connection, std::move(request));
}

}  // namespace

std::string ScopeUnitName(std::string_view appId, std::int64_t pid) {
  const std::string prefix = "app-vesk-";
  const std::string suffix = "-" + std::to_string(pid) + ".scope";
  std::string id;
  for (std::size_t i = 0; i < appId.size(); ++i) {
    char escaped[5];
    const char c = appId[i];
    if (IsUnitNameCharacter(c, i == 0)) {
      escaped[0] = c;
      escaped[1] = '\0';
    } else {
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
    }
    if (prefix.size() + id.size() + std::char_traits<char>::length(escaped) + suffix.size() > kMaxUnitName) break;
    id += escaped;
  }
  if (id.empty()) id = "program";
  return prefix + id + suffix;
}

void PlaceInOwnScope(std::int64_t pid, const std::string& appId, const FailureLog& log) {
  if (pid <= 0) return;
  auto request = std::make_unique<ScopeRequest>(ScopeRequest{pid, ScopeUnitName(appId, pid), appId, log});
  GDBusConnection* connection = Connection();
  if (connection && !g_dbus_connection_is_closed(connection)) {
    Ask(connection, std::move(request));
    return;
  }
  const std::string address = SessionBusAddress();
  if (address.empty()) return;
  g_dbus_connection_new_for_address(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, OnConnected, request.release());
}

}  // namespace shell::detail
