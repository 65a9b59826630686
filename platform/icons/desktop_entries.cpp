#include "platform/icons/desktop_entries.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "platform/glib/desktop_entry.h"
#include "platform/glib/glib_ptr.h"
#include "platform/icons/theme_lookup.h"

namespace vesk::icons {
namespace {

namespace fs = std::filesystem;

using glib::CharPtr;
using glib::KeyFilePtr;
using AppInfoPtr = glib::ObjectPtr<GDesktopAppInfo>;

// The keys of a desktop entry, read by our bounded reader: GIO would read a
// file of any size, and wait on a FIFO.
KeyFilePtr LoadKeys(const std::string& path) { return glib::LoadDesktopEntry(path).keys; }

// The application a desktop entry describes, as GIO reads it: nothing for
// links, folders and entries whose program is not installed.
AppInfoPtr LoadApplication(GKeyFile* keys) { return AppInfoPtr(g_desktop_app_info_new_from_keyfile(keys)); }

std::optional<IconReference> FromGIcon(GIcon* icon) {
  if (!icon) return std::nullopt;
  IconReference ref;
  if (G_IS_THEMED_ICON(icon)) {
    for (const gchar* const* name = g_themed_icon_get_names(G_THEMED_ICON(icon)); name && *name; ++name)
      ref.themeNames.emplace_back(*name);
  } else if (G_IS_FILE_ICON(icon)) {
    const CharPtr path(g_file_get_path(g_file_icon_get_file(G_FILE_ICON(icon))));
    if (path) ref.file = path.get();
  }
  if (ref.themeNames.empty() && ref.file.empty()) return std::nullopt;
  return ref;
}

// The Icon value the way GIO reads it: a path, or a theme name from which a
// picture extension is dropped.
std::optional<IconReference> FromIconValue(std::string value) {
  if (value.empty()) return std::nullopt;
  IconReference ref;
  if (value.front() == '/') {
    ref.file = std::move(value);
    return ref;
  }
  for (const char* extension : {".png", ".svg", ".xpm"}) {
    const std::string_view ext(extension);
    if (value.size() > ext.size() && value.compare(value.size() - ext.size(), ext.size(), ext) == 0) {
      value.resize(value.size() - ext.size());
      break;
    }
  }
  ref.themeNames.push_back(std::move(value));
  return ref;
}

// The program an Exec line starts: its first word, unquoted. (GIO's own
// executable name keeps the quotes of a quoted path.)
std::string ExecProgram(GDesktopAppInfo* info) {
  const CharPtr exec(g_desktop_app_info_get_string(info, G_KEY_FILE_DESKTOP_KEY_EXEC));
  if (!exec) return {};
  gchar** argv = nullptr;
  if (!g_shell_parse_argv(exec.get(), nullptr, &argv, nullptr)) return {};
  const std::unique_ptr<gchar*, decltype(&g_strfreev)> words(argv, &g_strfreev);
  return argv[0] ? std::string(argv[0]) : std::string{};
}

std::string ResolveProgram(const std::string& program) {
  if (program.empty()) return {};
  const char* executable = program.c_str();
  if (executable[0] == '/') return fs::path(executable).lexically_normal().string();
  if (std::string_view(executable).find('/') != std::string_view::npos) return {};
  const CharPtr found(g_find_program_in_path(executable));
  return found ? fs::path(found.get()).lexically_normal().string() : std::string{};
}

std::string CanonicalOrEmpty(const std::string& path) {
  std::error_code error;
  const fs::path canonical = fs::canonical(path, error);
  return error ? std::string{} : canonical.string();
}

struct Launcher {
  std::string program;    // absolute path of the Exec program
  std::string canonical;  // the same with links resolved
  IconReference icon;
};

struct LauncherIndex {
  std::vector<std::string> folders;
  std::vector<Launcher> launchers;  // in precedence order
};

std::vector<std::string> ApplicationFolders() {
  std::vector<std::string> folders;
  for (const QString& dir : XdgDataDirs()) folders.push_back((dir + QStringLiteral("/applications")).toStdString());
  return folders;
}

std::vector<fs::path> DesktopFilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->path().extension() == ".desktop" && it->is_regular_file(error)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Not g_app_info_get_all(): that reads every entry through GIO (see LoadKeys).
LauncherIndex BuildIndex(std::vector<std::string> folders) {
  LauncherIndex index{std::move(folders), {}};
  // An entry in a more important folder hides one of the same id further on.
  std::set<std::string> seenIds;
  for (const std::string& folder : index.folders) {
    for (const fs::path& file : DesktopFilesIn(folder)) {
      std::string id = file.lexically_relative(folder).string();
      std::replace(id.begin(), id.end(), '/', '-');
      if (!seenIds.insert(id).second) continue;
      const KeyFilePtr keys = LoadKeys(file.string());
      const AppInfoPtr info = keys ? LoadApplication(keys.get()) : nullptr;
      if (!info || g_desktop_app_info_get_is_hidden(info.get())) continue;
      const std::string program = ResolveProgram(ExecProgram(info.get()));
      if (program.empty()) continue;
      auto icon = FromGIcon(g_app_info_get_icon(G_APP_INFO(info.get())));
      if (!icon) continue;
      index.launchers.push_back({program, CanonicalOrEmpty(program), std::move(*icon)});
    }
  }
  return index;
}

// Scanning every installed entry is slow enough to keep the result until
// GIO reports a change in the applications folders (it watches them, not
// their subfolders), or other folders are the applications folders. GIO
// reports on the main context of the thread that first asks, the user
// interface's, whose events Qt's event loop runs.
class LauncherCache {
 public:
  LauncherCache() : monitor_(g_app_info_monitor_get()) {
    g_signal_connect(monitor_.get(), "changed", G_CALLBACK(&LauncherCache::Changed), this);
  }
  ~LauncherCache() { g_signal_handlers_disconnect_by_data(monitor_.get(), this); }
  LauncherCache(const LauncherCache&) = delete;
  LauncherCache& operator=(const LauncherCache&) = delete;

  const LauncherIndex& Current() {
    std::vector<std::string> folders = ApplicationFolders();
    if (stale_ || folders != index_.folders) {
      stale_ = false;
      ArmChangeReport();
      index_ = BuildIndex(std::move(folders));
    }
    return index_;
  }

 private:
  static void Changed(GAppInfoMonitor* /*monitor*/, gpointer cache) {
    static_cast<LauncherCache*>(cache)->stale_ = true;
  }

  // GIO reports one change after any of its application calls, and watches
  // the folders only from the first such call; the scan makes one for each
  // entry, and this one for folders that hold none yet.
  static void ArmChangeReport() { LoadApplication(KeyFilePtr(g_key_file_new()).get()); }

  glib::ObjectPtr<GAppInfoMonitor> monitor_;
  LauncherIndex index_;
  bool stale_ = true;
};

const LauncherIndex& CurrentIndex() {
  static LauncherCache cache;
  return cache.Current();
}

}  // namespace

std::optional<IconReference> DesktopEntryIcon(const std::string& path) {
  const KeyFilePtr keys = LoadKeys(path);
  if (!keys) return std::nullopt;
  if (const AppInfoPtr info = LoadApplication(keys.get()))
    if (auto ref = FromGIcon(g_app_info_get_icon(G_APP_INFO(info.get())))) return ref;
  // Links, folders and entries of missing programs still name an icon.
  const CharPtr value(g_key_file_get_locale_string(keys.get(), G_KEY_FILE_DESKTOP_GROUP,
                                                   G_KEY_FILE_DESKTOP_KEY_ICON, nullptr, nullptr));
  return value ? FromIconValue(value.get()) : std::nullopt;
}

std::optional<IconReference> LauncherIconFor(const std::string& program) {
  std::error_code error;
  const std::string absolute = fs::absolute(program, error).lexically_normal().string();
  if (error) return std::nullopt;
  const std::string canonical = CanonicalOrEmpty(absolute);
  const LauncherIndex& index = CurrentIndex();
  for (const Launcher& launcher : index.launchers)
    if (launcher.program == absolute) return launcher.icon;
  if (!canonical.empty())
    for (const Launcher& launcher : index.launchers)
      if (launcher.canonical == canonical) return launcher.icon;
  return std::nullopt;
}

}  // namespace vesk::icons
