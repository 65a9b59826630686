/*
 * Turns the bytes of a registry text file into UTF-8 with GLib's converters and finds the line
 * where decoding failed. Both decoders report through Decoded; the UTF-16 one can set an error and
 * still hand over the text before it. The code page decoder first tries the page on plain ASCII
 * and refuses one that alters it.
 */
#include "tools/vesk-reg/text_encoding.h"

#include <glib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/glib/glib_ptr.h"

namespace vesk::regfile {
namespace {

using glib::CharPtr;
using glib::ErrorPtr;

// Shift-JIS as the Japanese Windows code page writes it: "\" is a backslash
// there, not the yen sign of the plain Shift_JIS table.
bool NamesCodepage932(std::string_view codepage) {
  static constexpr std::string_view kNames[] = {"932",  "cp932",     "ms932",   "windows-31j", "shift_jis",
                                                "sjis", "shift-jis", "x-sjis",  "ms_kanji",    "csshiftjis",
                                                "csWindows31J"};
  return std::any_of(std::begin(kNames), std::end(kNames), [&](std::string_view name) {
    // The lengths are compared first because the comparison covers only name.size() characters and
    // a string_view need not end in a NUL; "932x" therefore does not match.
    return name.size() == codepage.size() && g_ascii_strncasecmp(name.data(), codepage.data(), name.size()) == 0;
  });
}

// The name GLib's converter knows the code page by.
std::string CharsetName(std::string_view codepage) {
  if (NamesCodepage932(codepage)) return "CP932";
  const bool numeric = !codepage.empty() && std::all_of(codepage.begin(), codepage.end(), [](char c) { return g_ascii_isdigit(c); });
  // Digits alone get the prefix, so 1252 becomes CP1252; a name such as ISO-8859-1 goes through as
  // given.
  return numeric ? "CP" + std::string(codepage) : std::string(codepage);
}

}  // namespace

// Gives a byte offset, not a character count. GLib treats a NUL within the given length as
// invalid, so text holding one is reported too.
std::size_t FindInvalidUtf8(std::string_view text) {
  const gchar* end = nullptr;
  if (g_utf8_validate_len(text.data(), text.size(), &end)) return std::string_view::npos;
  return static_cast<std::size_t>(end - text.data());
}

Decoded Utf16LeToUtf8(std::string_view bytes) {
  // An odd last byte is left out here and reported at the end: five bytes give two units.
  std::vector<gunichar2> units(bytes.size() / 2);
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<gunichar2>(static_cast<unsigned char>(bytes[2 * i]) |
                                      static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  // The converter stops at a NUL; the text before it is converted first.
  const auto nul = std::find(units.begin(), units.end(), gunichar2{0});
  const auto length = static_cast<glong>(nul - units.begin());

  Decoded result;
  glong read = 0;
  GError* rawError = nullptr;
  CharPtr text(g_utf16_to_utf8(units.data(), length, &read, nullptr, &rawError));
  ErrorPtr error(rawError);
  // Because read is passed in, GLib reports an unfinished pair at the end not as an error but by a
  // read short of length, so both signs are checked.
  if (!text || read < length) {
    const auto bad = units.begin() + std::min(read, length);
    result.error = DecodeError{1 + static_cast<int>(std::count(units.begin(), bad, gunichar2{'\n'})),
                               "unpaired UTF-16 surrogate"};
    return result;
  }
  result.text = text.get();
  if (nul != units.end()) {
    result.error = DecodeError{LineAt(result.text, std::string_view::npos), "a NUL character in the text"};
  } else if (bytes.size() % 2 != 0) {
    result.error = DecodeError{LineAt(result.text, std::string_view::npos),
                               "the UTF-16 text ends in the middle of a character"};
  }
  return result;
}

std::optional<std::string> CodepageProblem(std::string_view codepage) {
  if (codepage.empty()) return "an empty code page name";
  // Printable ASCII must come through unchanged.
  std::string ascii;
  for (char c = ' '; c < '\x7f'; ++c) ascii += c;
  GError* rawError = nullptr;
  CharPtr converted(g_convert(ascii.data(), static_cast<gssize>(ascii.size()), "UTF-8", CharsetName(codepage).c_str(),
                              nullptr, nullptr, &rawError));
  ErrorPtr error(rawError);
  // An illegal sequence means the page is known but rejects some of the ASCII bytes, so it goes on
  // to the message below.
  if (error && error->code != G_CONVERT_ERROR_ILLEGAL_SEQUENCE) return "unknown code page " + std::string(codepage);
  if (!converted || ascii != converted.get())
    return "code page " + std::string(codepage) +
           " does not keep ASCII as it is (\"\\\" would not separate keys); for Japanese files use 932";
  return std::nullopt;
}

Decoded CodepageToUtf8(std::string_view bytes, std::string_view codepage) {
  Decoded result;
  if (auto problem = CodepageProblem(codepage)) {
    result.error = DecodeError{0, *problem};
    return result;
  }
  gsize read = 0;
  gsize written = 0;
  GError* rawError = nullptr;
  CharPtr text(g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8", CharsetName(codepage).c_str(), &read,
                         &written, &rawError));
  ErrorPtr error(rawError);
  if (error) {
    const std::string message = error->code == G_CONVERT_ERROR_PARTIAL_INPUT
                                    ? "the text ends in the middle of a character"
                                    : "bytes that are not text in code page " + std::string(codepage);
    // Counted in the input, since there is no converted text; read is the offset where conversion
    // stopped.
    result.error = DecodeError{LineAt(bytes, read), message};
    return result;
  }
  // The length is given so that a NUL in the text does not cut it short.
  result.text.assign(text.get(), written);
  return result;
}

int LineAt(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

}  // namespace vesk::regfile
