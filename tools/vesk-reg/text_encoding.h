// Turning the bytes of a key-tree text file into UTF-8 text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::regfile {

struct DecodeError {
  int line = 0;  // 1-based line of the offending bytes
  std::string message;
};

struct Decoded {
  std::string text;
  std::optional<DecodeError> error;
};

// Offset of the first byte that does not start a well-formed UTF-8 sequence
// (NULs, overlong forms, surrogates and values past U+10FFFF included), or
// npos.
std::size_t FindInvalidUtf8(std::string_view text);

// UTF-16LE without its byte order mark; unpaired surrogates, NULs and a
// dangling odd byte are errors.
Decoded Utf16LeToUtf8(std::string_view bytes);

// Why a code page given as a number ("932") or a name cannot be used for a
// file, or nothing when it can. Every usual name of the Japanese Windows code
// page means 932; other code pages must keep ASCII as it is, since key paths
// are made of "\" and brackets.
std::optional<std::string> CodepageProblem(std::string_view codepage);
Decoded CodepageToUtf8(std::string_view bytes, std::string_view codepage);

// The 1-based line that the byte at `offset` lies on.
int LineAt(std::string_view text, std::size_t offset);

}  // namespace vesk::regfile
