// Registry-editor files come from anywhere: parse arbitrary bytes, as UTF-8
// and through a code page, and write back whatever parses.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/vesk-reg/regfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const char* codepage : {"", "932"}) {
    const vesk::regfile::ParseResult result = vesk::regfile::Parse(bytes, {codepage});
    if (result.error) continue;
    // What parsed must survive its own writer unchanged.
    const std::string text = vesk::regfile::Write(result.file);
    const vesk::regfile::ParseResult again = vesk::regfile::Parse(text);
    if (again.error || vesk::regfile::Write(again.file) != text) __builtin_trap();
  }
  return 0;
}
