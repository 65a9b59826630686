// Owners for what GLib and GIO hand out, for every layer that uses them.
// Only ObjectPtr needs the GObject library linked.
#pragma once

#include <glib-object.h>

#include <memory>

namespace vesk::glib {

struct GFreeDeleter {
  void operator()(void* memory) const { g_free(memory); }
};
struct GObjectDeleter {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct GErrorDeleter {
  void operator()(GError* error) const { g_error_free(error); }
};
struct GKeyFileDeleter {
  // Not g_key_file_free, which would empty a key file an app info still holds.
  void operator()(GKeyFile* file) const { g_key_file_unref(file); }
};

using CharPtr = std::unique_ptr<char, GFreeDeleter>;
template <typename T>
using ObjectPtr = std::unique_ptr<T, GObjectDeleter>;
using ErrorPtr = std::unique_ptr<GError, GErrorDeleter>;
using KeyFilePtr = std::unique_ptr<GKeyFile, GKeyFileDeleter>;

}  // namespace vesk::glib
