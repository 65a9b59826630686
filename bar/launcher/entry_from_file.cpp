#include "bar/launcher/entry_from_file.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "settings/paths.h"

namespace vesk {
namespace {

bool EndsWithDesktop(const std::string& path) {
  constexpr std::string_view kSuffix = ".desktop";
  if (path.size() <= kSuffix.size()) return false;
  return g_ascii_strcasecmp(path.c_str() + path.size() - kSuffix.size(), kSuffix.data()) == 0;
}

// The whole of a regular file of at most kLargestDesktopEntry bytes. Opened
// without blocking, so a pipe or device under that name cannot hang the bar.
std::optional<std::string> ReadSmallFile(const std::string& path) {
  struct File {
    int fd;
    ~File() {
      if (fd >= 0) ::close(fd);
    }
  } const file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  struct stat info {};
  if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (static_cast<std::size_t>(info.st_size) > kLargestDesktopEntry) return std::nullopt;
  std::string contents;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    contents.append(buffer, static_cast<std::size_t>(got));
    if (contents.size() > kLargestDesktopEntry) return std::nullopt;  // grew meanwhile
  }
  return contents;
}

std::optional<std::string> DesktopEntryName(const std::string& path) {
  const std::optional<std::string> contents = ReadSmallFile(path);
  if (!contents) return std::nullopt;
  const std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> keys(g_key_file_new(), &g_key_file_free);
  if (!g_key_file_load_from_data(keys.get(), contents->data(), contents->size(), G_KEY_FILE_NONE, nullptr))
    return std::nullopt;
  const std::unique_ptr<char, decltype(&g_free)> name(
      g_key_file_get_locale_string(keys.get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_NAME, nullptr,
                                   nullptr),
      &g_free);
  if (!name || !*name) return std::nullopt;
  return std::string(name.get());
}

}  // namespace

std::string TitleForFile(const std::string& path) {
  if (EndsWithDesktop(path))
    if (auto name = DesktopEntryName(path)) return *name;
  return GetBaseName(GetFileName(path));
}

LauncherEntry EntryForFile(const std::string& path) {
  return {.Title = TitleForFile(path), .Command = path, .Path = GetFolderName(path), .IconFileName = path,
          .IconIndex = 0};
}

}  // namespace vesk
