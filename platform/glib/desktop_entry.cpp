#include "platform/glib/desktop_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace vesk::glib {
namespace {

using Failure = DesktopEntry::Failure;

DesktopEntry Failed(Failure failure, int error = 0) {
  DesktopEntry entry;
  entry.failure = failure;
  entry.error = error;
  return entry;
}

// The text of the regular file behind fd. It reads one byte more than a
// desktop entry may have, so that a file that grew past the limit since it
// was opened is seen to be too large.
DesktopEntry ReadInto(int fd, std::string* text) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Failed(Failure::Unreadable, errno);
  if (!S_ISREG(info.st_mode)) return Failed(Failure::NotRegularFile);
  text->resize(kLargestDesktopEntry + 1);
  std::size_t total = 0;
  while (total < text->size()) {
    const ssize_t got = ::read(fd, text->data() + total, text->size() - total);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Failed(Failure::Unreadable, errno);
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  text->resize(total);
  if (total > kLargestDesktopEntry) return Failed(Failure::TooLarge);
  return {};
}

}  // namespace

bool HasDesktopEntryName(std::string_view path) {
  constexpr std::string_view kSuffix = ".desktop";
  if (path.size() <= kSuffix.size()) return false;
  return g_ascii_strncasecmp(path.data() + path.size() - kSuffix.size(), kSuffix.data(), kSuffix.size()) == 0;
}

DesktopEntry LoadDesktopEntry(const std::string& path) {
  // Non-blocking, so that a pipe put in the file's place cannot hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return Failed(Failure::Unreadable, errno);
  std::string text;
  DesktopEntry entry = ReadInto(fd, &text);
  ::close(fd);
  if (entry.failure != Failure::None) return entry;
  KeyFilePtr keys(g_key_file_new());
  GError* raw = nullptr;
  if (!g_key_file_load_from_data(keys.get(), text.data(), text.size(), G_KEY_FILE_NONE, &raw)) {
    const ErrorPtr error(raw);
    entry.failure = Failure::NotKeyFile;
    entry.message = error ? error->message : "not a key file";
    return entry;
  }
  entry.keys = std::move(keys);
  return entry;
}

}  // namespace vesk::glib
