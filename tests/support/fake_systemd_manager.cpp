// A stand-in for the systemd user manager on a private session bus: owns its
// name, answers StartTransientUnit and appends one line per call to the
// record file: the unit name, the mode and the PIDs of its scope. With
// --refuse it answers every call with an access-denied error instead.
// Prints "ready" once the name is owned.
// Usage: vesk_fake_systemd RECORD-FILE [--refuse]
#include <gio/gio.h>

#include <cstdio>
#include <string>

namespace {

// GDBus checks a call's arguments against this signature before OnCall runs, so the format string
// there must match it.
const char kInterface[] =
    "<node><interface name='org.freedesktop.systemd1.Manager'>"
    "<method name='StartTransientUnit'>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='a(sv)' direction='in'/><arg type='a(sa(sv))' direction='in'/>"
    "<arg type='o' direction='out'/>"
    "</method></interface></node>";

// Set by main before the loop starts; the callbacks read both from the loop.
const char* recordFile = nullptr;
bool refuse = false;

// Gives each PID a leading space, so the result can follow the mode directly: PIDs 12 and 34
// become " 12 34", and no PIDs leave an empty string.
std::string PidsOf(GVariant* properties) {
  std::string pids;
  GVariantIter iter;
  g_variant_iter_init(&iter, properties);
  const char* key = nullptr;
  GVariant* value = nullptr;
  while (g_variant_iter_next(&iter, "(&sv)", &key, &value)) {
    if (g_strcmp0(key, "PIDs") == 0 && g_variant_is_of_type(value, G_VARIANT_TYPE("au"))) {
      gsize count = 0;
      // The array points into value, so it has to be read before the unref below.
      const auto* list = static_cast<const guint32*>(g_variant_get_fixed_array(value, &count, sizeof(guint32)));
      for (gsize i = 0; i < count; ++i) pids += " " + std::to_string(list[i]);
    }
    g_variant_unref(value);
  }
  return pids;
}

// The line is written and the file closed before any reply goes out, in the refusing case too, so
// a caller that has its answer can already read the record.
void OnCall(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant* parameters,
            GDBusMethodInvocation* invocation, gpointer) {
  if (g_strcmp0(method, "StartTransientUnit") != 0) {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
    return;
  }
  const char* name = nullptr;
  const char* mode = nullptr;
  GVariant* properties = nullptr;
  GVariant* auxiliary = nullptr;
  // The & strings are borrowed from parameters, while the @ values are new references that must be
  // released.
  g_variant_get(parameters, "(&s&s@a(sv)@a(sa(sv)))", &name, &mode, &properties, &auxiliary);
  if (FILE* out = std::fopen(recordFile, "a")) {
    std::fprintf(out, "%s %s%s\n", name, mode, PidsOf(properties).c_str());
    std::fclose(out);
  }
  g_variant_unref(properties);
  g_variant_unref(auxiliary);
  if (refuse) {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.AccessDenied",
                                               "scopes are refused here");
    return;
  }
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", "/org/freedesktop/systemd1/job/1"));
}

// Runs once the bus connection exists but before the name is requested, so the object is already
// there when "ready" is printed.
void OnBus(GDBusConnection* connection, const char*, gpointer) {
  static const GDBusInterfaceVTable vtable = {OnCall, nullptr, nullptr, {}};
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
  g_dbus_connection_register_object(connection, "/org/freedesktop/systemd1", node->interfaces[0], &vtable,
                                    nullptr, nullptr, nullptr);
  // The registration keeps its own reference to the interface description.
  g_dbus_node_info_unref(node);
}

void OnName(GDBusConnection*, const char*, gpointer) {
  // Flushed because stdout is block-buffered when it is a pipe, and a waiting test would not see
  // the line.
  std::puts("ready");
  std::fflush(stdout);
}

// Called when there is no bus connection, or when the name is lost or already has an owner; ending
// the loop makes the program exit with 1 instead of waiting unseen.
void OnLost(GDBusConnection*, const char*, gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); }

}  // namespace

int main(int argc, char** argv) {
  // A third argument other than --refuse leaves this false and so falls into the usage error.
  refuse = argc == 3 && g_strcmp0(argv[2], "--refuse") == 0;
  if (argc != 2 && !refuse) {
    std::fprintf(stderr, "usage: %s RECORD-FILE [--refuse]\n", argv[0]);
    return 2;
  }
  recordFile = argv[1];
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.systemd1", G_BUS_NAME_OWNER_FLAGS_NONE, OnBus, OnName,
                 OnLost, loop, nullptr);
  g_main_loop_run(loop);
  return 1;
}
