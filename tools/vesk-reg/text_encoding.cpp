#include "tools/vesk-reg/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>

namespace regfile {
namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle OpenToUtf8(std::string_view codepage) {
  iconv_t cd = iconv_open("UTF-8", CharsetName(codepage).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return IconvHandle(cd);
}

}  // namespace

std::size_t FindInvalidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
      return i;
    }
    if (size - i < length) return i;
    for (std::size_t k = 1; k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return i;
      c = (c << 6) | (bytes[i + k] & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return i;
    i += length;
  }
  return std::string_view::npos;
}

Decoded Utf16LeToUtf8(std::string_view bytes) {
  Decoded result;
  auto lineSoFar = [&result] {
    return 1 + static_cast<int>(std::count(result.text.begin(), result.text.end(), '\n'));
  };
  auto unitAt = [&bytes](std::size_t i) {
    return static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
  };
  result.text.reserve(bytes.size() / 2);
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char16_t unit = unitAt(i);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const char16_t low = i + 3 < bytes.size() ? unitAt(i + 2) : 0;
      if (low < 0xDC00 || low > 0xDFFF) {
        result.error = DecodeError{lineSoFar(), "unpaired UTF-16 surrogate"};
        return result;
      }
      AppendUtf8(result.text, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (low - 0xDC00));
      i += 2;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      result.error = DecodeError{lineSoFar(), "unpaired UTF-16 surrogate"};
      return result;
    } else {
      AppendUtf8(result.text, unit);
    }
  }
  if (i < bytes.size())
    result.error = DecodeError{lineSoFar(), "the UTF-16 text ends in the middle of a character"};
  return result;
}

std::string CharsetName(std::string_view codepage) {
  const bool numeric = !codepage.empty() && std::all_of(codepage.begin(), codepage.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
  return numeric ? "CP" + std::string(codepage) : std::string(codepage);
}

bool CharsetKnown(std::string_view codepage) {
  return !codepage.empty() && OpenToUtf8(codepage) != nullptr;
}

Decoded CodepageToUtf8(std::string_view bytes, std::string_view codepage) {
  Decoded result;
  IconvHandle cd = OpenToUtf8(codepage);
  if (!cd) {
    result.error = DecodeError{0, "unknown code page " + std::string(codepage)};
    return result;
  }
  char* in = const_cast<char*>(bytes.data());  // iconv's interface is not const-correct
  std::size_t inLeft = bytes.size();
  std::string& out = result.text;
  out.resize(bytes.size() * 2 + 16);
  std::size_t written = 0;
  while (inLeft > 0) {
    char* outPtr = out.data() + written;
    std::size_t outLeft = out.size() - written;
    const std::size_t converted = iconv(static_cast<iconv_t>(cd.get()), &in, &inLeft, &outPtr, &outLeft);
    written = out.size() - outLeft;
    if (converted != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    const int line = LineAt(bytes, bytes.size() - inLeft);
    out.resize(written);
    result.error = DecodeError{
        line, errno == EINVAL ? "the text ends in the middle of a character"
                              : "bytes that are not text in code page " + std::string(codepage)};
    return result;
  }
  // Stateful code pages may still hold a shift sequence to write out.
  for (;;) {
    char* outPtr = out.data() + written;
    std::size_t outLeft = out.size() - written;
    const std::size_t flushed = iconv(static_cast<iconv_t>(cd.get()), nullptr, nullptr, &outPtr, &outLeft);
    written = out.size() - outLeft;
    if (flushed != static_cast<std::size_t>(-1) || errno != E2BIG) break;
    out.resize(out.size() * 2);
  }
  out.resize(written);
  return result;
}

int LineAt(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

}  // namespace regfile
