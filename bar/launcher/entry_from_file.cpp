/*
 * Builds a launcher entry from nothing but a path. EntryForFile takes the title from TitleForFile,
 * which tries the name inside a desktop entry before the file's own name. Both go through Named,
 * so a trailing slash changes neither title nor folder.
 */
#include "bar/launcher/entry_from_file.h"

#include <filesystem>
#include <optional>

#include "platform/glib/desktop_entry.h"
#include "platform/glib/glib_ptr.h"

namespace vesk {
namespace {

std::optional<std::string> DesktopEntryName(const std::string& path) {
  const glib::KeyFilePtr keys = glib::LoadDesktopEntry(path).keys;
  if (!keys) return std::nullopt;
  const glib::CharPtr name(g_key_file_get_locale_string(keys.get(), G_KEY_FILE_DESKTOP_GROUP,
                                                        G_KEY_FILE_DESKTOP_KEY_NAME, nullptr, nullptr));
  // A missing name and an empty one both give no title here, so the caller falls back to the
  // file's.
  if (!name || !*name) return std::nullopt;
  return std::string(name.get());
}

// The file or folder the path names; a trailing separator names the folder.
std::filesystem::path Named(const std::string& path) {
  // "/opt/tool/" has no filename part, so its parent "/opt/tool" is taken: title "tool", folder
  // "/opt".
  const std::filesystem::path named(path);
  return named.has_filename() ? named : named.parent_path();
}

}  // namespace

std::string TitleForFile(const std::string& path) {
  if (glib::HasDesktopEntryName(path))
    if (auto name = DesktopEntryName(path)) return *name;
  return Named(path).stem().string();
}

LauncherEntry EntryForFile(const std::string& path) {
  return {.Title = TitleForFile(path), .Command = path, .Path = Named(path).parent_path().string(),
          .IconFileName = path, .IconIndex = 0};
}

}  // namespace vesk
