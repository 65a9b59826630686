// Reading and writing single values of the key tree in the program's
// encodings: texts as UTF-8 with one NUL, numbers as 4-byte REG_DWORD.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry/registry.h"

namespace vesk {

// Reads a text whole, whatever its length, up to its first NUL.
registry::Code ReadText(registry::Handle key, std::string_view name, std::string* text);
// Reads 4 bytes as a little-endian number; the stored type is not checked.
registry::Code ReadNumber(registry::Handle key, std::string_view name, std::int32_t* number);

// A text that a dialog box holds as a number: blanks around it are allowed.
// False when it is no whole number or does not fit 16 bits.
bool ParseInt16(std::string_view text, std::int16_t* number);
// The same for a box of a 32-bit number.
bool ParseInt32(std::string_view text, std::int32_t* number);

std::string TrimBlanks(std::string_view text);

}  // namespace vesk
