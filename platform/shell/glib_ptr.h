// Owners for what GLib and GIO hand out.
#pragma once

#include <gio/gio.h>

#include <memory>

namespace shell::detail {

// unique_ptr calls its deleter only for a pointer that is not null, so the deleters here need no
// test.
struct GFreeDeleter {
  void operator()(void* memory) const { g_free(memory); }
};
// Gives up one reference, so an ObjectPtr must be handed a reference of its own, not a borrowed
// one.
struct GObjectDeleter {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct GErrorDeleter {
  void operator()(GError* error) const { g_error_free(error); }
};
struct GKeyFileDeleter {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

using CharPtr = std::unique_ptr<char, GFreeDeleter>;
template <typename T>
using ObjectPtr = std::unique_ptr<T, GObjectDeleter>;
using ErrorPtr = std::unique_ptr<GError, GErrorDeleter>;
using KeyFilePtr = std::unique_ptr<GKeyFile, GKeyFileDeleter>;

}  // namespace shell::detail
