/*
 * Turns meminfo text into byte counts and a load percentage. ReadMemoryStatus fills a stack buffer
 * from the file and passes it to ParseMeminfo, which splits it into lines, matches the keys and
 * has ParseKibValue convert the figures. Nothing is kept between calls, and sums or products too
 * large for 64 bits stop at the maximum.
 */
#include "platform/system/memory_status.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <limits>

namespace vesk::system {

namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

// "<digits> kB" after the colon, in bytes; false when unreadable.
bool ParseKibValue(std::string_view rest, std::uint64_t& bytes) {
  std::size_t i = 0;
  while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
  std::uint64_t value = 0;
  const char* begin = rest.data() + i;
  const char* end = rest.data() + rest.size();
  auto [next, ec] = std::from_chars(begin, end, value);
  if (ec == std::errc::result_out_of_range) {
    // Too many digits still make a readable figure, held at the maximum. from_chars has moved next
    // past all the digits, so the unit check below works as usual.
    value = kMax;
  } else if (ec != std::errc()) {
    return false;
  }
  std::string_view unit(next, static_cast<std::size_t>(end - next));
  while (!unit.empty() && (unit.front() == ' ' || unit.front() == '\t')) unit.remove_prefix(1);
  while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\t' || unit.back() == '\r')) unit.remove_suffix(1);
  // Every figure we read is in kB; anything else (or a line cut short) is unreadable.
  if (unit != "kB") return false;
  // Compared before multiplying, since the product could wrap; 16 kB gives 16384 bytes.
  bytes = value > kMax / 1024 ? kMax : value * 1024;
  return true;
}

// kMax - b cannot wrap, while a + b could.
std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) { return a > kMax - b ? kMax : a + b; }

}  // namespace

MemoryStatus ParseMeminfo(std::string_view text) {
  enum Field { kMemTotal, kMemFree, kMemAvailable, kBuffers, kCached, kSwapTotal, kSwapFree, kFieldCount };
  static constexpr std::array<std::string_view, kFieldCount> kNames = {
      "MemTotal", "MemFree", "MemAvailable", "Buffers", "Cached", "SwapTotal", "SwapFree"};
  std::array<std::uint64_t, kFieldCount> values{};
  std::array<bool, kFieldCount> found{};

  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    const std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, colon);
    for (int f = 0; f < kFieldCount; ++f) {
      // The first readable line for a key wins and later duplicates are ignored; after an
      // unreadable one, found stays false and a later line may still supply the figure.
      if (key != kNames[f] || found[f]) continue;
      found[f] = ParseKibValue(line.substr(colon + 1), values[f]);
      break;
    }
  }

  MemoryStatus status;
  status.totalPhys = values[kMemTotal];
  status.availPhys = found[kMemAvailable]
                         ? values[kMemAvailable]
                         : SaturatingAdd(SaturatingAdd(values[kMemFree], values[kBuffers]), values[kCached]);
  // Keeps the unsigned subtraction below from wrapping.
  if (status.availPhys > status.totalPhys) status.availPhys = status.totalPhys;
  status.totalPageFile = values[kSwapTotal];
  status.availPageFile = values[kSwapFree] > status.totalPageFile ? status.totalPageFile : values[kSwapFree];
  if (status.totalPhys > 0) {
    const long double used = static_cast<long double>(status.totalPhys - status.availPhys);
    // Floating point keeps used * 100 from overflowing 64 bits. The cast drops the fraction: 5000
    // of 8000 bytes in use gives 62, not 63.
    status.memoryLoad = static_cast<std::uint32_t>(used * 100 / static_cast<long double>(status.totalPhys));
  }
  return status;
}

MemoryStatus ReadMemoryStatus(const char* meminfoPath) {
  // The lines we need come first; a fixed buffer keeps the once-a-second
  // read free of allocations.
  std::array<char, 8192> buffer;
  const int fd = ::open(meminfoPath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::size_t used = 0;
  while (used < buffer.size()) {
    const ssize_t n = ::read(fd, buffer.data() + used, buffer.size() - used);
    if (n < 0 && errno == EINTR) continue;
    // An error ends the loop as end of file does, and whatever was read before it is still parsed.
    if (n <= 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return ParseMeminfo(std::string_view(buffer.data(), used));
}

MemoryStatus ReadMemoryStatus() { return ReadMemoryStatus("/proc/meminfo"); }

}  // namespace vesk::system
