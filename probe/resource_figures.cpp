/*
 * Turns the text of a few /proc files into free percentages. FreeResourcePercent reads the files
 * anew on each call, passes their text to the two parsers and chooses by kind; the parsers see
 * only text and never open a file. A figure that cannot be had travels as nullopt and becomes 0
 * only at the end, so a caller cannot tell an exhausted table from an unreadable one.
 */
#include "probe/resource_figures.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>

#include "platform/system/rounding.h"

namespace vesk::probe {
namespace {

// The files are a line of a few numbers; more than this is not theirs.
constexpr std::size_t kMaxFileText = 256;

struct SmallText {
  // Left uninitialised; only the first `size` bytes hold file text, and view() shows no more than
  // those.
  std::array<char, kMaxFileText> bytes;
  std::size_t size = 0;
  // The view points into this object, so it must not outlive it. A temporary lasts until the end
  // of the full expression, which covers a parser call made in the same statement.
  std::string_view view() const { return {bytes.data(), size}; }
};

// One bounded read; /proc files hand out a line this short in one go.
SmallText ReadSmallFile(const char* path) {
  SmallText text;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  ssize_t n;
  do {
    n = ::read(fd, text.bytes.data(), text.bytes.size());
  } while (n < 0 && errno == EINTR);
  ::close(fd);
  // A failed open or read leaves the text empty, and the parsers answer nullopt for that.
  text.size = n > 0 ? static_cast<std::size_t>(n) : 0;
  return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The next unsigned number after blanks; advances past it.
std::optional<std::uint64_t> NextNumber(std::string_view& text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // No digit at the front, a minus sign, or a number too large for 64 bits ends up here; the
  // blanks are gone by then, but the rest of the text is not consumed.
  if (error != std::errc()) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

// A text that is one number and nothing else but blanks.
std::optional<std::uint64_t> OnlyNumber(std::string_view text) {
  auto value = NextNumber(text);
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  if (!text.empty()) return std::nullopt;
  return value;
}

std::optional<int> FreePercent(std::uint64_t used, std::uint64_t limit) {
  if (limit == 0) return std::nullopt;
  // Usage above the limit counts as the full limit, which keeps the unsigned subtraction from
  // wrapping round to a huge free share.
  return static_cast<int>(system::PercentOf(limit - std::min(used, limit), limit));
}

}  // namespace

std::optional<int> FreeFileHandlePercent(std::string_view fileNr) {
  // Each call moves fileNr past its number, so these three must stay separate statements in the
  // order of the fields.
  const auto allocated = NextNumber(fileNr);
  const auto unused = NextNumber(fileNr);
  const auto maximum = NextNumber(fileNr);
  if (!allocated || !unused || !maximum) return std::nullopt;
  // Allocated handles that are unused count as free: "1024 24 10000" means 1000 in use, leaving
  // 9000 of 10000.
  return FreePercent(*allocated - std::min(*unused, *allocated), *maximum);
}

std::optional<int> FreeTaskPercent(std::string_view loadavg, std::string_view threadsMax, std::string_view pidMax) {
  // "0.52 0.58 0.59 2/259 18736": the fourth field is running/existing.
  for (int field = 0; field < 3; ++field) {
    while (!loadavg.empty() && IsBlank(loadavg.front())) loadavg.remove_prefix(1);
    const std::size_t blank = loadavg.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    loadavg.remove_prefix(blank);
  }
  // In the example this reads 2, needs the slash right behind it, and leaves "259 18736" for the
  // thread count.
  if (!NextNumber(loadavg) || loadavg.empty() || loadavg.front() != '/') return std::nullopt;
  loadavg.remove_prefix(1);
  const auto threads = NextNumber(loadavg);
  if (!threads) return std::nullopt;

  std::optional<int> tightest;
  for (const std::string_view limitText : {threadsMax, pidMax}) {
    const auto limit = OnlyNumber(limitText);
    if (!limit) continue;
    const auto free = FreePercent(*threads, *limit);
    // A limit that is unreadable or 0 is passed over and the other decides alone. With 250
    // threads, limits of 1000 and 500 leave 750 of 1000 and 250 of 500, so the second is the
    // tighter.
    if (free && (!tightest || *free < *tightest)) tightest = free;
  }
  return tightest;
}

int FreeResourcePercent(int kind) {
  const auto files = [] { return FreeFileHandlePercent(ReadSmallFile("/proc/sys/fs/file-nr").view()); };
  const auto tasks = [] {
    return FreeTaskPercent(ReadSmallFile("/proc/loadavg").view(), ReadSmallFile("/proc/sys/kernel/threads-max").view(),
                           ReadSmallFile("/proc/sys/kernel/pid_max").view());
  };
  switch (kind) {
    case kFileHandles: return files().value_or(0);
    case kTasks: return tasks().value_or(0);
    case kSystem: {
      const auto a = files();
      const auto b = tasks();
      if (a && b) return std::min(*a, *b);
      // With one figure missing the other stands for the whole; 0 is given only when both are
      // missing.
      return a.value_or(b.value_or(0));
    }
    default: return 0;
  }
}

}  // namespace vesk::probe
