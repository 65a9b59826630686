/*
 * Reads registry-editor text into sections of values and writes such sections back as text. Parse
 * first has Decode turn the bytes into UTF-8, then ParseText walks them with one Cursor that the
 * Read functions share and move forward. ReadSection appends a section and ReadValue adds to the
 * last one, so the order of the lines decides where a value belongs. Errors travel up as an
 * optional ParseError, and the first one ends the parse. Write goes the other way, with Quote
 * producing the escapes that ReadQuoted undoes.
 */
#include "tools/vesk-reg/regfile.h"

#include <glib.h>

#include <charconv>
#include <cstdio>

#include "tools/vesk-reg/text_encoding.h"

namespace vesk::regfile {
namespace {

// The type that a plain hex: stands for, both in reading and in writing; other types are spelled
// out as hex(N):.
constexpr std::uint32_t kBinaryType = 3;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The text is no C string: its length is checked first, and a NUL within
// the prefix's length differs from every letter.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && g_ascii_strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// A read position in the decoded text, with its line number.
struct Cursor {
  std::string_view text;
  std::size_t pos = 0;
  int line = 1;

  bool AtEnd() const { return pos >= text.size(); }
  // Gives '\0' at the end of the text, so callers can compare the next character without a bounds
  // check first.
  char Peek() const { return AtEnd() ? '\0' : text[pos]; }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(text[pos])) ++pos;
  }
  // At LF, CR LF or the end of the text.
  bool AtLineEnd() const {
    return AtEnd() || text[pos] == '\n' ||
           (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n');
  }
  // The rest of the current line without its line end.
  std::string_view RestOfLine() const {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view rest = text.substr(pos, end - pos);
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    return rest;
  }
  void NextLine() {
    // A last line without LF moves to the end of the text without raising the line number, which
    // keeps later messages on a line that exists.
    const std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) {
      pos = text.size();
    } else {
      pos = end + 1;
      ++line;
    }
  }
};

std::optional<ParseError> Fail(int line, std::string message) {
  return ParseError{line, std::move(message)};
}

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// A quoted name or text at the cursor. Names stay on their line; texts may
// hold line breaks, as the writer puts them out unchanged.
std::optional<ParseError> ReadQuoted(Cursor& c, bool mayHoldLineBreaks, std::string* out) {
  // An unclosed quote is reported at the line that opened it, as the scan may have run to the end
  // of the file by then.
  const int startLine = c.line;
  ++c.pos;  // the opening quote
  while (!c.AtEnd()) {
    const char ch = c.text[c.pos];
    if (ch == '"') {
      ++c.pos;
      return std::nullopt;
    }
    if (ch == '\\') {
      const char next = c.pos + 1 < c.text.size() ? c.text[c.pos + 1] : '\0';
      if (next != '\\' && next != '"')
        return Fail(c.line, "a backslash in a quoted string must be written \\\\ (or \\\" for a quote)");
      *out += next;
      c.pos += 2;
      continue;
    }
    if (ch == '\n') {
      if (!mayHoldLineBreaks) return Fail(startLine, "the value name has no closing quote");
      // Counted here because line breaks inside a text bypass NextLine. The CR of a CR LF stays in
      // the text as well.
      ++c.line;
    }
    *out += ch;
    ++c.pos;
  }
  return Fail(startLine, "the quoted text has no closing quote");
}

std::optional<ParseError> ReadSection(Cursor& c, File* file) {
  const std::string_view line = TrimEnd(c.RestOfLine());
  // The last ] on the line closes the key, so a name may hold one: [HKCU\a]b] gives HKCU\a]b.
  if (line.size() < 2 || line.back() != ']')
    return Fail(c.line, "a key line must end with ]");
  std::string_view inner = line.substr(1, line.size() - 2);
  Section section;
  section.line = c.line;
  if (!inner.empty() && inner.front() == '-') {
    section.remove = true;
    inner.remove_prefix(1);
  }
  const std::optional<KeyPath> key = ParseKeyPath(inner);
  if (!key)
    return Fail(c.line, "not a key of HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE: " + std::string(inner));
  if (section.remove && key->subKey.empty())
    return Fail(c.line, "a whole root cannot be deleted");
  section.key = *key;
  file->sections.push_back(std::move(section));
  c.NextLine();
  return std::nullopt;
}

// A hex number of 1 to `maxDigits` digits at the cursor.
template <typename Number>
bool ReadHex(Cursor& c, std::size_t maxDigits, Number* number) {
  const char* begin = c.text.data() + c.pos;
  // from_chars takes no sign and no 0x here, and reads as many hex digits as follow. With two
  // digits allowed, 123 fails as too large for a byte, and 001, whose value would fit, fails by
  // its digit count.
  const auto [end, error] = std::from_chars(begin, c.text.data() + c.text.size(), *number, 16);
  const auto digits = static_cast<std::size_t>(end - begin);
  if (error != std::errc() || digits > maxDigits) return false;
  c.pos += digits;
  return true;
}

std::optional<ParseError> ReadDword(Cursor& c, int line, std::uint32_t* number) {
  c.pos += 6;  // "dword:"
  if (!ReadHex(c, 8, number)) return Fail(line, "a dword value needs 1 to 8 hex digits");
  return std::nullopt;
}

// hex:01,02 or hex(N):01,02, where a line may end in "\" after a comma and
// go on in the next one.
std::optional<ParseError> ReadHexData(Cursor& c, ValueLine* value) {
  c.pos += 3;  // "hex"
  value->rawType = kBinaryType;
  if (c.Peek() == '(') {
    ++c.pos;
    if (!ReadHex(c, 8, &value->rawType) || c.Peek() != ')')
      return Fail(c.line, "hex(N): needs the value type N as 1 to 8 hex digits");
    ++c.pos;
  }
  if (c.Peek() != ':') return Fail(c.line, "expected : after hex");
  ++c.pos;
  c.SkipBlanks();
  // hex: with nothing after it is a value with no bytes.
  if (c.AtLineEnd()) return std::nullopt;
  for (;;) {
    std::uint8_t byte = 0;
    if (!ReadHex(c, 2, &byte)) return Fail(c.line, "hex data must be bytes of two hex digits between commas");
    value->raw.push_back(byte);
    c.SkipBlanks();
    if (c.Peek() != ',') return std::nullopt;
    ++c.pos;
    c.SkipBlanks();
    if (c.Peek() == '\\') {
      ++c.pos;
      c.SkipBlanks();
      if (!c.AtLineEnd()) return Fail(c.line, "a \\ in hex data must end its line");
      c.NextLine();
      c.SkipBlanks();
    }
  }
}

// Reads one value into the section opened last. It is added at the end, once the rest of its line
// has been checked, so a failed line leaves nothing in the section.
std::optional<ParseError> ReadValue(Cursor& c, File* file) {
  const int line = c.line;
  if (file->sections.empty()) return Fail(line, "a value line before the first [key] line");
  Section& section = file->sections.back();
  if (section.remove) return Fail(line, "a value line under a [-key] line, which deletes the key");

  ValueLine value;
  value.line = line;
  // @ leaves the name empty, which is how the default value is held.
  if (c.Peek() == '@') {
    ++c.pos;
  } else if (auto error = ReadQuoted(c, false, &value.name)) {
    return error;
  }
  c.SkipBlanks();
  if (c.Peek() != '=') return Fail(line, "expected = after the value name");
  ++c.pos;
  c.SkipBlanks();

  const std::string_view rest = c.RestOfLine();
  if (c.Peek() == '"') {
    value.kind = ValueLine::Kind::Text;
    if (auto error = ReadQuoted(c, true, &value.text)) return error;
  } else if (c.Peek() == '-') {
    value.kind = ValueLine::Kind::Remove;
    ++c.pos;
  } else if (StartsWithNoCase(rest, "dword:")) {
    value.kind = ValueLine::Kind::Number;
    if (auto error = ReadDword(c, line, &value.number)) return error;
  } else if (StartsWithNoCase(rest, "hex:") || StartsWithNoCase(rest, "hex(")) {
    value.kind = ValueLine::Kind::Raw;
    if (auto error = ReadHexData(c, &value)) return error;
  } else {
    return Fail(line, "unknown value type: " + std::string(TrimEnd(rest)));
  }

  c.SkipBlanks();
  if (!c.AtLineEnd()) {
    std::string message = "unexpected text after the value";
    if (c.line != line)
      message += " (the text opened on line " + std::to_string(line) + " runs to here)";
    return Fail(c.line, message);
  }
  c.NextLine();
  section.values.push_back(std::move(value));
  return std::nullopt;
}

bool StartsWithHeader(std::string_view bytes) {
  for (std::string_view header : {kHeaderVersion5, kHeaderRegedit4}) {
    if (!bytes.starts_with(header)) continue;
    const std::string_view rest = bytes.substr(header.size());
    // The header must end here, so a longer word that merely begins like it is not accepted. Text
    // after a blank still passes and is refused later by ParseText, which compares the whole line.
    if (rest.empty() || rest.front() == '\r' || rest.front() == '\n' || IsBlank(rest.front())) return true;
  }
  return false;
}

std::optional<ParseError> NotARegistryFile() {
  return Fail(1, "not a registry file: the first line must be \"" + std::string(kHeaderVersion5) + "\" or \"" +
                     std::string(kHeaderRegedit4) + "\"");
}

// The file's bytes as UTF-8 text, decided by its byte order mark.
std::optional<ParseError> Decode(std::string_view bytes, const ParseOptions& options,
                                 std::string* text) {
  // A byte order mark outranks the code page option, which is used below for unmarked files only.
  if (bytes.starts_with("\xFF\xFE")) {
    Decoded decoded = Utf16LeToUtf8(bytes.substr(2));
    if (decoded.error) return Fail(decoded.error->line, decoded.error->message);
    *text = std::move(decoded.text);
    return std::nullopt;
  }
  if (bytes.starts_with("\xFE\xFF"))
    return Fail(1, "UTF-16 big-endian files are not supported; save the file as UTF-16LE or UTF-8");
  const bool utf8Mark = bytes.starts_with("\xEF\xBB\xBF");
  if (utf8Mark) bytes.remove_prefix(3);
  // The header is ASCII in every encoding but UTF-16, so any other file
  // (a binary one, say) is told apart before its encoding is looked at.
  if (!StartsWithHeader(bytes)) {
    // ASCII characters in little-endian UTF-16 have a zero second byte, so such a file gets a more
    // helpful message.
    if (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0')
      return Fail(1, "the file looks like UTF-16 without its byte order mark; save it with one");
    return NotARegistryFile();
  }
  if (!utf8Mark && !options.codepage.empty()) {
    Decoded decoded = CodepageToUtf8(bytes, options.codepage);
    if (decoded.error) return Fail(decoded.error->line, decoded.error->message);
    *text = std::move(decoded.text);
  } else {
    *text = bytes;
  }
  // The checks from here on see the text after any code page conversion, so the line numbers are
  // counted in the converted text.
  const std::size_t nul = text->find('\0');
  if (nul != std::string::npos) return Fail(LineAt(*text, nul), "a NUL character in the text");
  const std::size_t bad = FindInvalidUtf8(*text);
  if (bad == std::string_view::npos) return std::nullopt;
  // Only REGEDIT4 files were written in the system's code page.
  const bool regedit4 = bytes.starts_with(kHeaderRegedit4);
  return Fail(LineAt(*text, bad), !utf8Mark && regedit4
                                      ? "the text is not valid UTF-8; name the file's code page, "
                                        "for example --codepage 932 for a Japanese system"
                                      : "the text is not valid UTF-8");
}

std::optional<ParseError> ParseText(std::string_view text, File* file) {
  Cursor c{text};
  const std::string_view header = TrimEnd(c.RestOfLine());
  if (header != kHeaderVersion5 && header != kHeaderRegedit4) return NotARegistryFile();
  c.NextLine();
  while (!c.AtEnd()) {
    c.SkipBlanks();
    const char first = c.Peek();
    // AtLineEnd is asked, not first alone, so that the CR of an empty CR LF line is accepted. Each
    // branch below either moves the cursor on or returns, which is what ends the loop.
    if (c.AtLineEnd() || first == ';') {
      c.NextLine();
    } else if (first == '[') {
      if (auto error = ReadSection(c, file)) return error;
    } else if (first == '"' || first == '@') {
      if (auto error = ReadValue(c, file)) return error;
    } else {
      return Fail(c.line, "expected a [key] line, a value line or a ; comment");
    }
  }
  return std::nullopt;
}

// width is a minimum filled with zeros: 10 with width 8 gives 0000000a, while a type written with
// width 1 takes as many digits as it needs.
void AppendHex(std::string& out, unsigned value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*x", width, value);
  out += buffer;
}

}  // namespace

ParseResult Parse(std::string_view bytes, const ParseOptions& options) {
  ParseResult result;
  std::string text;
  result.error = Decode(bytes, options, &text);
  if (!result.error) result.error = ParseText(text, &result.file);
  // Sections read before the error are dropped, so a caller cannot apply half a file.
  if (result.error) result.file = File{};
  return result;
}

// Escapes the two characters that ReadQuoted would otherwise take for an escape or the end: C:\a
// becomes "C:\\a". Line breaks stay as they are.
std::string Quote(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string Write(const File& file) {
  std::string out(kHeaderVersion5);
  out += "\n\n";
  for (const Section& section : file.sections) {
    out += section.remove ? "[-" : "[";
    out += FullPath(section.key);
    out += "]\n";
    for (const ValueLine& value : section.values) {
      out += value.name.empty() ? "@" : Quote(value.name);
      out += '=';
      switch (value.kind) {
        case ValueLine::Kind::Text:
          out += Quote(value.text);
          break;
        case ValueLine::Kind::Number:
          out += "dword:";
          AppendHex(out, value.number, 8);
          break;
        case ValueLine::Kind::Remove:
          out += '-';
          break;
        case ValueLine::Kind::Raw:
          if (value.rawType == kBinaryType) {
            out += "hex:";
          } else {
            out += "hex(";
            AppendHex(out, value.rawType, 1);
            out += "):";
          }
          for (std::size_t i = 0; i < value.raw.size(); ++i) {
            if (i > 0) out += ',';
            AppendHex(out, value.raw[i], 2);
          }
          break;
      }
      out += '\n';
    }
    out += '\n';
  }
  return out;
}

}  // namespace vesk::regfile
