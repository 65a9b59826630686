/*
 * Launches applications through GIO and reports each attempt as an Outcome. Both public functions
 * look for a GDesktopAppInfo and end in Launch once they have one; LaunchDesktopEntry builds it
 * from the loaded key file, while OpenWithDefaultApplication asks GIO for the registered default.
 * A link entry crosses from the first function to the second. Failures become result codes on the
 * way: LoadFailure for a file that gives no keys, Unlaunchable for keys GIO refuses, CodeOf for
 * errors of the launch itself. No state is kept between calls.
 */
#include "platform/shell/gio_launch.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/glib/desktop_entry.h"
#include "platform/glib/glib_ptr.h"
#include "platform/shell/target.h"

namespace vesk::shell::detail {
namespace {

using glib::CharPtr;
using glib::ErrorPtr;
using glib::KeyFilePtr;
using glib::ObjectPtr;
using AppInfoPtr = ObjectPtr<GAppInfo>;
using FilePtr = ObjectPtr<GFile>;
using FileInfoPtr = ObjectPtr<GFileInfo>;

// Runs in the started process between fork and exec, so only calls that are
// safe there: a session of its own, and our folder unless the entry has one.
void InStartedProcess(gpointer folder) {
  ::setsid();
  // Null when the caller gave no folder or the entry has its own Path. GLib has already changed to
  // the entry's Path by now, so a chdir here would override it.
  if (!folder) return;
  // A folder that is gone leaves the program where it starts: nothing to tell.
  [[maybe_unused]] const int moved = ::chdir(static_cast<const char*>(folder));
}

// Runs in our own process, once for each process started: an application that takes one file at a
// time is started once per URI, so several pids can gather in the Outcome.
void CollectPid(GDesktopAppInfo*, GPid pid, gpointer pids) {
  static_cast<std::vector<std::int64_t>*>(pids)->push_back(pid);
}

// The error must not be null. Its code has a meaning only within its domain, so the domain is
// compared before the numbers are.
int CodeOf(const GError* error) {
  if (error->domain == G_SPAWN_ERROR) {
    switch (error->code) {
      case G_SPAWN_ERROR_NOENT: return kFileNotFound;
      case G_SPAWN_ERROR_ACCES:
      case G_SPAWN_ERROR_PERM: return kAccessDenied;
      case G_SPAWN_ERROR_CHDIR: return kPathNotFound;
      case G_SPAWN_ERROR_NOMEM: return kOutOfMemory;
      case G_SPAWN_ERROR_NOEXEC: return kBadFormat;
      default: break;
    }
  }
  return kAssociationIncomplete;  // a terminal that is missing, a broken Exec, ...
}

std::string WithoutDesktopSuffix(std::string name) {
  constexpr std::string_view kSuffix = ".desktop";
  // Strictly longer, so a name that is only ".desktop" stays whole instead of becoming an empty
  // id. "org.demo.desktop" has 16 characters; less the suffix's 8, "org.demo" is left.
  if (name.size() > kSuffix.size() && name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
    name.resize(name.size() - kSuffix.size());
  return name;
}

Outcome Launch(GDesktopAppInfo* app, const std::vector<std::string>& uris, const std::string& folder,
               std::string appId, const std::string& what) {
  const CharPtr ownPath(g_desktop_app_info_get_string(app, G_KEY_FILE_DESKTOP_KEY_PATH));
  // A Path key with an empty value counts as no Path.
  const bool useOurs = !folder.empty() && !(ownPath && *ownPath);
  GList* list = nullptr;
  // The list borrows the strings' own buffers, so uris must stay unchanged until the launch
  // returns; g_list_free then frees the nodes alone. No URIs give a null list, which is GLib's
  // empty list.
  for (const std::string& uri : uris) list = g_list_append(list, const_cast<char*>(uri.c_str()));
  Outcome outcome{kStarted, {}, {}, std::move(appId)};
  GError* raw = nullptr;
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib starts it through an intermediate
  // process, so it is no child of ours; the pid reported is the program's.
  const gboolean launched = g_desktop_app_info_launch_uris_as_manager(
      app, list, nullptr, G_SPAWN_SEARCH_PATH, InStartedProcess,
      useOurs ? const_cast<char*>(folder.c_str()) : nullptr, CollectPid, &outcome.pids, &raw);
  g_list_free(list);
  // Takes the error over before the result is looked at, so it is freed on either return.
  const ErrorPtr error(raw);
  if (!launched) return Outcome::Failure(error ? CodeOf(error.get()) : kAssociationIncomplete,
                                         what + ": " + (error ? error->message : "not launched"));
  return outcome;
}

// Why the file at path could not be read as a desktop entry.
Outcome LoadFailure(const glib::DesktopEntry& entry, const std::string& path) {
  using Failure = glib::DesktopEntry::Failure;
  switch (entry.failure) {
    case Failure::Unreadable:
      return Outcome::Failure(entry.error == EACCES ? kAccessDenied : kFileNotFound,
                              path + ": " + std::strerror(entry.error));
    case Failure::NotRegularFile: return Outcome::Failure(kBadFormat, path + ": not a regular file");
    case Failure::TooLarge: return Outcome::Failure(kBadFormat, path + ": larger than a desktop entry can be");
    // Both share the general answer below, which carries the entry's own message.
    case Failure::NotKeyFile:
    case Failure::None: break;
  }
  return Outcome::Failure(kBadFormat, path + ": " + entry.message);
}

bool IsInstalled(const char* program) {
  if (program[0] == '/') return ::access(program, X_OK) == 0;
  // The temporary owner frees the path that was found; only whether there was one matters.
  return CharPtr(g_find_program_in_path(program)) != nullptr;
}

// Null when the group or the key is missing, as the GError is not asked for; callers must test
// before they compare.
CharPtr EntryString(GKeyFile* keys, const char* key) {
  return CharPtr(g_key_file_get_string(keys, G_KEY_FILE_DESKTOP_GROUP, key, nullptr));
}

// Why GIO refused an entry that parsed: it is no application, or the
// program that TryExec or Exec names is not installed.
Outcome Unlaunchable(GKeyFile* keys, const std::string& path) {
  // Has to come first: without the group every key reads as null, and the type check below would
  // report a misleading reason.
  if (!g_key_file_has_group(keys, G_KEY_FILE_DESKTOP_GROUP))
    return Outcome::Failure(kBadFormat, path + ": no [Desktop Entry] group");
  const CharPtr type = EntryString(keys, G_KEY_FILE_DESKTOP_KEY_TYPE);
  if (!type || std::strcmp(type.get(), G_KEY_FILE_DESKTOP_TYPE_APPLICATION) != 0)
    return Outcome::Failure(kNoAssociation, path + ": not an application (Type=" + (type ? type.get() : "") + ")");
  const CharPtr tryExec = EntryString(keys, G_KEY_FILE_DESKTOP_KEY_TRY_EXEC);
  if (tryExec && !IsInstalled(tryExec.get()))
    return Outcome::Failure(kFileNotFound, path + ": TryExec program not found: " + tryExec.get());
  const CharPtr exec = EntryString(keys, G_KEY_FILE_DESKTOP_KEY_EXEC);
  // Reached by elimination, not by a test of Exec: the group, the type and TryExec have all
  // passed. Exec itself may be missing, hence the null check.
  return Outcome::Failure(kFileNotFound, path + ": program not found: " + (exec ? exec.get() : ""));
}

std::string ArgumentUri(const std::string& word, const std::string& folder) {
  if (IsUri(word)) return word;
  const CharPtr uri(g_filename_to_uri(InFolder(folder, word).c_str(), nullptr, nullptr));
  return uri ? std::string(uri.get()) : word;
}

}  // namespace

Outcome LaunchDesktopEntry(const std::string& path, const std::vector<std::string>& arguments,
                           const std::string& folder) {
  glib::DesktopEntry entry = glib::LoadDesktopEntry(path);
  if (!entry.keys) return LoadFailure(entry, path);
  // Moved out only after the failure check, because LoadFailure reads the whole entry.
  const KeyFilePtr keys = std::move(entry.keys);
  // A link entry opens its address.
  const CharPtr type = EntryString(keys.get(), G_KEY_FILE_DESKTOP_KEY_TYPE);
  // GDesktopAppInfo accepts only Type=Application, so a link has to be caught before one is built.
  if (type && std::strcmp(type.get(), G_KEY_FILE_DESKTOP_TYPE_LINK) == 0) {
    const CharPtr url = EntryString(keys.get(), G_KEY_FILE_DESKTOP_KEY_URL);
    if (!url || !IsUri(url.get())) return Outcome::Failure(kBadFormat, path + ": a link without a URL");
    // The arguments are dropped here: a link takes none.
    return OpenWithDefaultApplication(url.get(), true, folder);
  }
  // An app info made from a key file has no id, so the name for the scopes comes from the file
  // name below: "/opt/demo/foo.desktop" gives "foo".
  const ObjectPtr<GDesktopAppInfo> app(g_desktop_app_info_new_from_keyfile(keys.get()));
  if (!app) return Unlaunchable(keys.get(), path);
  std::vector<std::string> uris;
  for (const std::string& word : arguments) uris.push_back(ArgumentUri(word, folder));
  const CharPtr name(g_path_get_basename(path.c_str()));
  return Launch(app.get(), uris, folder, WithoutDesktopSuffix(name.get()), path);
}

// Each branch fills app, uri and type; type serves only the failure message, such as "no
// application is registered for mailto: URLs".
Outcome OpenWithDefaultApplication(const std::string& location, bool isUri, const std::string& folder) {
  AppInfoPtr app;
  std::string uri = location;
  std::string type;
  if (isUri) {
    const CharPtr scheme(g_uri_parse_scheme(location.c_str()));
    type = std::string(scheme ? scheme.get() : "") + ": URLs";
    if (scheme) app.reset(g_app_info_get_default_for_uri_scheme(scheme.get()));
  } else {
    const FilePtr file(g_file_new_for_path(location.c_str()));
    GError* raw = nullptr;
    // Also the test that the file can be reached: any error here ends as kFileNotFound, with GIO's
    // message as the reason.
    const FileInfoPtr info(g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                             G_FILE_QUERY_INFO_NONE, nullptr, &raw));
    if (!info) {
      const ErrorPtr error(raw);
      return Outcome::Failure(kFileNotFound, location + ": " + (error ? error->message : "unreadable"));
    }
    const char* contentType = g_file_info_get_content_type(info.get());
    type = contentType ? contentType : "";
    if (contentType) app.reset(g_app_info_get_default_for_type(contentType, FALSE));
    const CharPtr fileUri(g_file_get_uri(file.get()));
    uri = fileUri.get();
  }
  // Launching with a setup function and a pid callback exists only for GDesktopAppInfo, so another
  // kind of GAppInfo counts as no application.
  if (!app || !G_IS_DESKTOP_APP_INFO(app.get()))
    return Outcome::Failure(kNoAssociation, location + ": no application is registered for " + type);
  // The id belongs to app and may be null. The empty name that then results becomes "program" in
  // ScopeUnitName.
  const char* id = g_app_info_get_id(app.get());
  return Launch(G_DESKTOP_APP_INFO(app.get()), {uri}, folder, WithoutDesktopSuffix(id ? id : ""), location);
}

}  // namespace vesk::shell::detail
