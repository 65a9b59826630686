// The registry-editor text format: bytes of a file in, a parsed model out,
// and the model back to "Version 5.00" text. No store access here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/vesk-reg/key_path.h"

namespace vesk::regfile {

inline constexpr std::string_view kHeaderVersion5 = "Windows Registry Editor Version 5.00";
inline constexpr std::string_view kHeaderRegedit4 = "REGEDIT4";

struct ValueLine {
  enum class Kind {
    Text,    // "name"="text"
    Number,  // "name"=dword:0000000a
    Remove,  // "name"=-
    Raw,     // any other type, or data the two forms above cannot carry: hex:01,02 or hex(N):01,02
  };
  std::string name;  // empty for the default value, written @
  Kind kind = Kind::Text;
  std::string text;
  std::uint32_t number = 0;
  std::uint32_t rawType = 0;
  std::vector<std::uint8_t> raw;
  int line = 0;  // where it was read, for messages
};

struct Section {
  KeyPath key;
  bool remove = false;  // [-key]: the key and everything under it goes
  std::vector<ValueLine> values;
  int line = 0;
};

struct File {
  std::vector<Section> sections;
};

struct ParseOptions {
  // Code page of 8-bit files without a byte order mark, as a number ("932")
  // or an iconv name. Empty: such files must be UTF-8.
  std::string codepage;
};

struct ParseError {
  int line = 0;  // 0 when the file as a whole is at fault
  std::string message;
};

struct ParseResult {
  File file;
  std::optional<ParseError> error;  // set: the file is refused as a whole
};

// Accepts "Version 5.00" files in UTF-16LE with a BOM or in UTF-8 with or
// without a BOM, and "REGEDIT4" files in UTF-8 or options.codepage; lines
// end in LF or CR LF. Linear in the size of `bytes`.
ParseResult Parse(std::string_view bytes, const ParseOptions& options = {});

// "Version 5.00" text in UTF-8 with LF line ends.
std::string Write(const File& file);

// Quotes a name or text, escaping \ and ".
std::string Quote(std::string_view text);

}  // namespace vesk::regfile
