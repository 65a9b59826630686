#include "settings/value_io.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace vesk {

using registry::Code;

Code ReadText(registry::Handle key, std::string_view name, std::string* text) {
  // Most texts fit a small buffer; a longer one reports its size and is read
  // again whole, so nothing stored is ever too long to load. Another try
  // covers another process growing the value in between.
  std::string buffer(512, '\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto capacity = static_cast<std::uint32_t>(buffer.size());
    const Code code =
        registry::QueryValue(key, name, nullptr, reinterpret_cast<std::uint8_t*>(buffer.data()), &capacity);
    if (code == registry::kMoreData) {
      buffer.assign(capacity + 1, '\0');
      continue;
    }
    if (code) return code;
    buffer.resize(::strnlen(buffer.data(), capacity));
    *text = std::move(buffer);
    return registry::kSuccess;
  }
  return registry::kMoreData;
}

Code ReadNumber(registry::Handle key, std::string_view name, std::int32_t* number) {
  std::uint8_t bytes[4] = {};
  std::uint32_t size = sizeof bytes;
  if (Code code = registry::QueryValue(key, name, nullptr, bytes, &size)) return code;
  *number = static_cast<std::int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                      static_cast<std::uint32_t>(bytes[3]) << 24);
  return registry::kSuccess;
}

std::string TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

namespace {

// A whole number with blanks around it and an optional '+', that fits Number.
template <typename Number>
bool ParseWhole(std::string_view text, Number* number) {
  const std::string trimmed = TrimBlanks(text);
  const char* begin = trimmed.data() + (!trimmed.empty() && trimmed[0] == '+' ? 1 : 0);
  const char* end = trimmed.data() + trimmed.size();
  long long value = 0;
  const auto [rest, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || rest != end || begin == end) return false;
  if (value < std::numeric_limits<Number>::min() || value > std::numeric_limits<Number>::max()) return false;
  *number = static_cast<Number>(value);
  return true;
}

}  // namespace

bool ParseInt16(std::string_view text, std::int16_t* number) { return ParseWhole(text, number); }

bool ParseInt32(std::string_view text, std::int32_t* number) { return ParseWhole(text, number); }

}  // namespace vesk
