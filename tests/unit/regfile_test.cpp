// The registry-editor text format: parsing, writing, and export/import on a
// private key tree.
#include <gtest/gtest.h>
#include <iconv.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "settings/entry_store.h"
#include "settings/launcher_entries.h"
#include "settings/registry_tree.h"
#include "tests/support/store_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/vesk-reg/key_path.h"
#include "tools/vesk-reg/regfile.h"
#include "tools/vesk-reg/regtree.h"
#include "tools/vesk-reg/text_encoding.h"

namespace {

using namespace std::string_literals;
using vesk::regfile::ValueLine;

const std::string kV5 = "Windows Registry Editor Version 5.00\n\n";

// Converts a UTF-8 literal with the system's iconv, independent of the code
// under test, so fixtures in other encodings are made at test time.
std::string Iconv(std::string_view utf8, const char* to) {
  // iconv_open takes the target first and the source second. It reports failure as the pointer
  // value -1, not as null.
  iconv_t cd = iconv_open(to, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv cannot convert to " << to;
    // ADD_FAILURE only records the failure, so the function has to leave by itself before the
    // unusable descriptor reaches iconv.
    return {};
  }
  // Four output bytes for each input byte cover ASCII going to the widest Unicode form, and 16
  // more are spare. Nothing here grows the buffer; too little room would show up as an iconv
  // failure below.
  std::string out(utf8.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
    ADD_FAILURE() << "iconv failed for " << to;
  iconv_close(cd);
  // iconv has lowered outLeft by what it wrote, so the difference is the length of the result.
  // With UTF-16LE as the target no byte order mark is written, which is why the cases put FF FE in
  // front themselves.
  out.resize(out.size() - outLeft);
  return out;
}

// A compact, writer-independent picture of a parsed file.
std::string Dump(const vesk::regfile::File& file) {
  // Sections and values come out in file order, a section as its path and a value as an indented
  // line of name, type and data. FullPath spells the root in full, so HKCU in the input reads
  // HKEY_CURRENT_USER here.
  std::string out;
  for (const auto& section : file.sections) {
    out += (section.remove ? "-" : "") + vesk::regfile::FullPath(section.key) + "\n";
    for (const auto& value : section.values) {
      // The default value has an empty name in memory; the dump writes it as @, as the file format
      // does.
      out += "  " + (value.name.empty() ? std::string("@") : value.name);
      switch (value.kind) {
        case ValueLine::Kind::Text: out += "|sz|" + value.text; break;
        case ValueLine::Kind::Number: out += "|dword|" + std::to_string(value.number); break;
        case ValueLine::Kind::Remove: out += "|remove"; break;
        case ValueLine::Kind::Raw:
          out += "|hex(" + std::to_string(value.rawType) + ")|";
          // Bytes are decimal and each one is followed by a space, so 01,ff ends up as "1 255 "
          // with the trailing space that the expected texts contain.
          for (const std::uint8_t byte : value.raw) out += std::to_string(byte) + " ";
          break;
      }
      out += "\n";
    }
  }
  return out;
}

struct ParseCase {
  const char* name;
  std::string input;
  // Passed on to Parse as it stands; empty means that no code page was asked for.
  std::string codepage;
  std::string expected;
};

TEST(RegFileParse, AcceptsTheFormatsAndEncodings) {
  const std::string japaneseBody =
      "[HKEY_CURRENT_USER\\Software\\表示]\n"
      "\"ソフト\"=\"C:\\\\表\\\\ソ 𠮷\"\n";
  const std::string japaneseDump = "HKEY_CURRENT_USER\\Software\\表示\n  ソフト|sz|C:\\表\\ソ 𠮷\n";
  // 表 and ソ carry 0x5C ("\") as their second Shift-JIS byte.
  const std::string sjisBody =
      "[HKEY_CURRENT_USER\\Software\\表示]\r\n\"ソフト\"=\"C:\\\\表\\\\ソ\"\r\n";
  // Two rows show more than their names say. Plain hex: data gets type 3, and a backslash at the
  // end of a hex line joins the next line, so 41,00 and 42,00 become the four bytes 65 0 66 0. A
  // quoted text may also run over a line end, which then stays part of the value.
  const std::vector<ParseCase> cases = {
      {"escapes", kV5 + "[HKEY_CURRENT_USER\\Software\\A]\n\"a\\\\b\\\"c\"=\"C:\\\\Dir \\\"x\\\" \\\\\\\\srv\"\n", "",
       "HKEY_CURRENT_USER\\Software\\A\n  a\\b\"c|sz|C:\\Dir \"x\" \\\\srv\n"},
      {"dword forms", kV5 + "[HKCU\\A]\n\"a\"=dword:0000000a\n\"b\"=DWORD:FFFFFFFF\n\"c\"=dword:7\n", "",
       "HKEY_CURRENT_USER\\A\n  a|dword|10\n  b|dword|4294967295\n  c|dword|7\n"},
      {"CR LF line ends",
       "Windows Registry Editor Version 5.00\r\n\r\n[HKLM\\A]\r\n\"t\"=\"x\"\r\n\"n\"=dword:00000001\r\n\r\n", "",
       "HKEY_LOCAL_MACHINE\\A\n  t|sz|x\n  n|dword|1\n"},
      {"default value and deletions",
       kV5 + "[HKEY_CURRENT_USER\\A]\n@=\"d\"\n\"gone\"=-\n\n[-HKEY_LOCAL_MACHINE\\Software\\Old]\n", "",
       "HKEY_CURRENT_USER\\A\n  @|sz|d\n  gone|remove\n-HKEY_LOCAL_MACHINE\\Software\\Old\n"},
      {"comments, blank lines and spaces",
       kV5 + "; a comment\n   \n[HKEY_CURRENT_USER\\A]  \n  \"a\" = \"b\"  \n\t; another\n", "",
       "HKEY_CURRENT_USER\\A\n  a|sz|b\n"},
      {"root section and empty key", kV5 + "[HKEY_LOCAL_MACHINE]\n\"r\"=\"1\"\n[HKCU\\Empty\\]\n", "",
       "HKEY_LOCAL_MACHINE\n  r|sz|1\nHKEY_CURRENT_USER\\Empty\n"},
      {"text over several lines", kV5 + "[HKCU\\A]\n\"m\"=\"one\ntwo\"\n\"n\"=\"x\"\n", "",
       "HKEY_CURRENT_USER\\A\n  m|sz|one\ntwo\n  n|sz|x\n"},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + kV5 + japaneseBody, "", japaneseDump},
      {"UTF-16LE with BOM", "\xFF\xFE" + Iconv(kV5 + japaneseBody, "UTF-16LE"), "", japaneseDump},
      {"REGEDIT4 in UTF-8", "REGEDIT4\n\n" + japaneseBody, "", japaneseDump},
      {"REGEDIT4 in code page 932", Iconv("REGEDIT4\r\n\r\n" + sjisBody, "CP932"), "932",
       "HKEY_CURRENT_USER\\Software\\表示\n  ソフト|sz|C:\\表\\ソ\n"},
      {"the names of the Japanese Windows code page", Iconv("REGEDIT4\r\n\r\n" + sjisBody, "CP932"), "Shift_JIS",
       "HKEY_CURRENT_USER\\Software\\表示\n  ソフト|sz|C:\\表\\ソ\n"},
      {"hex data, continued over lines", kV5 + "[HKCU\\A]\n\"b\"=hex:01,ff\n\"e\"=hex(2):41,00,\\\n  42,00\n\"n\"=hex(0):\n", "",
       "HKEY_CURRENT_USER\\A\n  b|hex(3)|1 255 \n  e|hex(2)|65 0 66 0 \n  n|hex(0)|\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const vesk::regfile::ParseResult result = vesk::regfile::Parse(c.input, {c.codepage});
    // The streamed message is evaluated only when the assertion fails, so error is dereferenced
    // only when it is set.
    ASSERT_FALSE(result.error) << "line " << result.error->line << ": " << result.error->message;
    EXPECT_EQ(Dump(result.file), c.expected);
  }
}

TEST(RegFileParse, KeepsLineNumbersForMessages) {
  // Blank lines count and CR LF is one line end: header 1, blank 2, key A 3, a 4, blank 5, b 6,
  // key B 7.
  const auto result = vesk::regfile::Parse(
      "Windows Registry Editor Version 5.00\r\n\r\n[HKCU\\A]\r\n\"a\"=\"1\"\r\n\r\n\"b\"=dword:2\r\n[HKCU\\B]\r\n");
  ASSERT_FALSE(result.error);
  ASSERT_EQ(result.file.sections.size(), 2u);
  EXPECT_EQ(result.file.sections[0].line, 3);
  EXPECT_EQ(result.file.sections[0].values[1].line, 6);
  EXPECT_EQ(result.file.sections[1].line, 7);
}

struct BadCase {
  const char* name;
  std::string input;
  std::string codepage;
  int line;
  const char* messagePart;
};

TEST(RegFileParse, RefusesMalformedFilesWithTheLine) {
  const std::string cp932Body = Iconv("REGEDIT4\r\n\r\n[HKCU\\A]\r\n\"a\"=\"表示\"\r\n", "CP932");
  const std::vector<BadCase> cases = {
      {"empty file", "", "", 1, "first line"},
      {"wrong header", "Windows Registry Editor Version 4.00\n", "", 1, "first line"},
      {"value before any key", kV5 + "\"a\"=\"b\"\n", "", 3, "before the first [key]"},
      {"hex byte of three digits", kV5 + "[HKCU\\A]\n\"a\"=\"b\"\n\"bin\"=hex:01,002\n", "", 5, "two hex digits"},
      {"hex data ending in a comma", kV5 + "[HKCU\\A]\n\"bin\"=hex:01,\n\"c\"=dword:1\n", "", 4, "two hex digits"},
      {"hex(n) without a type", kV5 + "[HKCU\\A]\n\"e\"=hex():41\n", "", 4, "hex(N)"},
      {"text after a continuation", kV5 + "[HKCU\\A]\n\"e\"=hex:41,\\ x\n  42\n", "", 4, "must end its line"},
      {"unknown type", kV5 + "[HKCU\\A]\n\"q\"=qword:1\n", "", 4, "unknown value type"},
      {"key line without ]", kV5 + "[HKCU\\A\n", "", 3, "must end with ]"},
      {"unknown root", kV5 + "[HKEY_CLASSES_ROOT\\x]\n", "", 3, "not a key of"},
      {"empty key name", kV5 + "[HKCU\\a\\\\b]\n", "", 3, "not a key of"},
      {"deleting a root", kV5 + "[-HKEY_CURRENT_USER]\n", "", 3, "whole root"},
      {"value under a deleted key", kV5 + "[-HKCU\\A]\n\"a\"=\"b\"\n", "", 4, "[-key]"},
      {"lone backslash", kV5 + "[HKCU\\A]\n\n\"a\"=\"C:\\x\"\n", "", 5, "backslash"},
      {"dword without digits", kV5 + "[HKCU\\A]\n\"a\"=dword:\n", "", 4, "1 to 8 hex digits"},
      {"dword too long", kV5 + "[HKCU\\A]\n\"a\"=dword:000000001\n", "", 4, "1 to 8 hex digits"},
      {"text after a dword", kV5 + "[HKCU\\A]\n\"a\"=dword:0000000g\n", "", 4, "unexpected text"},
      {"text after a string", kV5 + "[HKCU\\A]\n\"a\"=\"b\" x\n", "", 4, "unexpected text"},
      {"missing =", kV5 + "[HKCU\\A]\n\"a\" \"b\"\n", "", 4, "expected ="},
      {"name without closing quote", kV5 + "[HKCU\\A]\n\"a=dword:1\n", "", 4, "closing quote"},
      {"text without closing quote", kV5 + "[HKCU\\A]\n\"a\"=\"b\n\n\n", "", 4, "closing quote"},
      {"unclosed text swallowing the next line", kV5 + "[HKCU\\A]\n\"a\"=\"b\n\"c\"=\"d\"\n", "", 5,
       "opened on line 4"},
      {"stray text", kV5 + "[HKCU\\A]\nname=1\n", "", 4, "expected a [key] line"},
      {"REGEDIT4 in 932 without a code page", cp932Body, "", 4, "--codepage"},
      {"invalid UTF-8", kV5 + "[HKCU\\A]\n\"a\"=\"\xC0\xAF\"\n", "", 4, "not valid UTF-8"},
      {"invalid UTF-8 after a BOM", "\xEF\xBB\xBF" + kV5 + "\xFF\n", "", 3, "not valid UTF-8"},
      {"bytes outside code page 932", "REGEDIT4\n\n[HKCU\\A]\n\"a\"=\"\x81\x20\"\n", "932", 4, "code page 932"},
      {"NUL character", kV5 + "[HKCU\\A]\n\"a\"=\"b\0\"\n"s, "", 4, "NUL"},
      {"UTF-16 without BOM", Iconv(kV5, "UTF-16LE"), "", 1, "byte order mark"},
      {"a binary file", "\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe"s, "", 1, "not a registry file"},
      {"a code page that turns \\ into a yen sign", "REGEDIT4\r\n\r\n[HKCU\\A]\r\n", "SHIFT_JISX0213", 0, "for Japanese files use 932"},
      {"an unknown code page", "REGEDIT4\r\n\r\n[HKCU\\A]\r\n", "no-such-code-page", 0, "unknown code page"},
      {"UTF-16 unpaired surrogate", "\xFF\xFE" + Iconv(kV5 + "[HKCU\\A]\n", "UTF-16LE") + std::string("\x00\xD8\x41\x00", 4),
       "", 4, "surrogate"},
      {"UTF-16 odd length", "\xFF\xFE" + Iconv(kV5, "UTF-16LE") + "x", "", 3, "middle of a character"},
      {"UTF-16 big-endian", "\xFE\xFF" + Iconv(kV5, "UTF-16BE"), "", 1, "big-endian"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const vesk::regfile::ParseResult result = vesk::regfile::Parse(c.input, {c.codepage});
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->line, c.line) << result.error->message;
    EXPECT_NE(result.error->message.find(c.messagePart), std::string::npos) << result.error->message;
    // A refused file yields no sections at all, not even the good ones before the bad line, so a
    // caller cannot import half a file by mistake.
    EXPECT_TRUE(result.file.sections.empty());
  }
}

TEST(RegFileEncoding, FindsInvalidUtf8) {
  // The second member is the byte offset where the broken sequence starts, not the byte that
  // breaks it: E3 83 41 gives 0 although 41 at offset 2 is the wrong one. That A is written as
  // \x41 because a plain A after \x83 would be read as part of the escape.
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"plain ASCII", std::string::npos},
      {"ページ𠮷", std::string::npos},
      {"ab\xC0\xAF", 2},              // overlong "/"
      {"a\xED\xA0\x80", 1},           // a surrogate
      {"\xF4\x90\x80\x80", 0},        // past U+10FFFF
      {"\xE3\x83", 0},                // cut short
      {"\xE3\x83\x41", 0},            // bad continuation
      {"ok\x80", 2},                  // lone continuation
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(vesk::regfile::FindInvalidUtf8(text), expected);
  }
}

// Texts and names get backslash and quote escaped, numbers are eight lower-case hex digits, and
// one blank line closes each section, the last included. Sections and values keep the order they
// have in the vectors.
TEST(RegFileWrite, WritesVersion5TextWithEscapes) {
  vesk::regfile::File file;
  vesk::regfile::Section section;
  section.key = {vesk::regfile::Root::CurrentUser, "Software\\BRINNA'S OFFICE"};
  // Sets only what all kinds share; the caller then fills the field that belongs to the kind, and
  // a removal needs none.
  auto line = [](const char* name, ValueLine::Kind kind) {
    ValueLine value;
    value.name = name;
    value.kind = kind;
    return value;
  };
  ValueLine text = line("Pa\"th", ValueLine::Kind::Text);
  text.text = "C:\\Vesk \"1\"";
  ValueLine def = line("", ValueLine::Kind::Text);
  def.text = "ページ";
  ValueLine number = line("N", ValueLine::Kind::Number);
  number.number = 10;
  ValueLine big = line("Big", ValueLine::Kind::Number);
  big.number = 0xDEADBEEF;
  ValueLine gone = line("Old", ValueLine::Kind::Remove);
  ValueLine binary = line("Bin", ValueLine::Kind::Raw);
  binary.rawType = 3;
  binary.raw = {0x00, 0xAB};
  ValueLine multi = line("Multi", ValueLine::Kind::Raw);
  // The type in parentheses is written in hex, so 11 becomes hex(b), while type 3 above needs no
  // number.
  multi.rawType = 11;
  multi.raw = {0x41};
  section.values = {text, def, number, big, gone, binary, multi};
  file.sections.push_back(section);
  vesk::regfile::Section removed;
  removed.key = {vesk::regfile::Root::LocalMachine, "Software\\Old"};
  removed.remove = true;
  file.sections.push_back(removed);

  EXPECT_EQ(vesk::regfile::Write(file),
            "Windows Registry Editor Version 5.00\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\BRINNA'S OFFICE]\n"
            "\"Pa\\\"th\"=\"C:\\\\Vesk \\\"1\\\"\"\n"
            "@=\"ページ\"\n"
            "\"N\"=dword:0000000a\n"
            "\"Big\"=dword:deadbeef\n"
            "\"Old\"=-\n"
            "\"Bin\"=hex:00,ab\n"
            "\"Multi\"=hex(b):41\n"
            "\n"
            "[-HKEY_LOCAL_MACHINE\\Software\\Old]\n"
            "\n");
}

// Root names match in short or long form and without regard to case. One trailing backslash is
// dropped, but an empty name between two backslashes refuses the whole path, and so does a root
// with extra letters such as HKCUx.
TEST(RegFileKeyPath, ParsesRootsAndPaths) {
  struct Case {
    const char* text;
    bool valid;
    vesk::regfile::Root root;
    const char* subKey;
  };
  const Case cases[] = {
      {"HKCU", true, vesk::regfile::Root::CurrentUser, ""},
      {"hkey_current_user\\Software\\X", true, vesk::regfile::Root::CurrentUser, "Software\\X"},
      {"HKLM\\Software\\", true, vesk::regfile::Root::LocalMachine, "Software"},
      {"HKEY_LOCAL_MACHINE", true, vesk::regfile::Root::LocalMachine, ""},
      {"HKCU\\a\\\\b", false, {}, ""},
      {"HKCU\\\\a", false, {}, ""},
      {"\\HKCU\\a", false, {}, ""},
      {"HKCUx\\a", false, {}, ""},
      {"HKEY_USERS\\a", false, {}, ""},
      {"", false, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto key = vesk::regfile::ParseKeyPath(c.text);
    ASSERT_EQ(key.has_value(), c.valid);
    if (!key) continue;
    EXPECT_EQ(key->root, c.root);
    EXPECT_EQ(key->subKey, c.subKey);
  }
}

TEST(RegFileQueryLine, ShowsEachStoredForm) {
  using V = vesk::registry::Value;
  // A typed form is only used if the bytes fit it. Four little-endian bytes make an unsigned
  // decimal, so 0A 00 00 00 is 10, while a REG_DWORD of two bytes falls back to hex. A REG_SZ
  // loses its closing NUL, is accepted without one, and is shown as hex when it is not UTF-8.
  const std::vector<std::pair<V, std::string>> cases = {
      {V{"Caption", vesk::registry::REG_SZ, {'a', 0xE3, 0x83, 0x9A, 0}}, "Caption\tREG_SZ\taペ"},
      {V{"", vesk::registry::REG_SZ, {'d'}}, "(Default)\tREG_SZ\td"},
      {V{"N", vesk::registry::REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}}, "N\tREG_DWORD\t4294967295"},
      {V{"N", vesk::registry::REG_DWORD, {0x0A, 0, 0, 0}}, "N\tREG_DWORD\t10"},
      {V{"Short", vesk::registry::REG_DWORD, {0x0A, 0}}, "Short\tREG_DWORD\t0a 00"},
      {V{"Bad", vesk::registry::REG_SZ, {0xFF, 0}}, "Bad\tREG_SZ\tff 00"},
      {V{"Bin", 3, {0x01, 0xAB}}, "Bin\tREG_BINARY\t01 ab"},
      // One line per value, whatever the text holds.
      {V{"Multi\nLine", vesk::registry::REG_SZ, {'C', ':', '\\', 'a', '\n', '\t', 'b', '\r', 0x01, 0}},
       "Multi\\nLine\tREG_SZ\tC:\\\\a\\n\\tb\\r\\x01"},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(vesk::regfile::QueryLine(value), expected);
  }
}

// --- on a private key tree -------------------------------------------------

vesk::registry::Handle Create(vesk::registry::Handle root, const char* path) {
  // The caller owns the returned handle and must close it. EXPECT is used below because gtest's
  // ASSERT macros return without a value and so cannot stand in a function that returns one.
  vesk::registry::Handle key = vesk::registry::kNoHandle;
  EXPECT_EQ(vesk::registry::CreateKey(root, path, vesk::registry::Access::AllAccess, &key), vesk::registry::kSuccess) << path;
  return key;
}

void SetText(vesk::registry::Handle root, const char* path, const char* name, const char* text) {
  const vesk::registry::Handle key = Create(root, path);
  EXPECT_EQ(vesk::registry::SetText(key, name, text), vesk::registry::kSuccess);
  vesk::registry::CloseKey(key);
}

// The number is signed but is stored as a 32-bit pattern: -120 is later shown as 4294967176 and
// exported as ffffff88.
void SetNumber(vesk::registry::Handle root, const char* path, const char* name, std::int32_t number) {
  const vesk::registry::Handle key = Create(root, path);
  EXPECT_EQ(vesk::registry::SetNumber(key, name, number), vesk::registry::kSuccess);
  vesk::registry::CloseKey(key);
}

// The stored value as the tool shows it, or "missing".
std::string Shown(vesk::registry::Handle root, const char* path, const char* name) {
  vesk::regfile::KeyHandle key;
  // Translates the handle into the enum that KeyPath uses; anything but the current-user root is
  // taken as the machine root, so only those two may be passed.
  vesk::regfile::KeyPath keyPath{root == vesk::registry::HKEY_CURRENT_USER ? vesk::regfile::Root::CurrentUser
                                                               : vesk::regfile::Root::LocalMachine,
                           path};
  // The two answers keep a missing key apart from a key that lacks the value.
  if (vesk::regfile::OpenPath(keyPath, vesk::registry::Access::Read, &key) != vesk::registry::kSuccess) return "missing key";
  vesk::registry::Value value;
  if (vesk::registry::GetValue(key.get(), name, &value) != vesk::registry::kSuccess) return "missing";
  return vesk::regfile::QueryLine(value);
}

bool KeyExists(vesk::registry::Handle root, const char* path) {
  vesk::registry::Handle key = vesk::registry::kNoHandle;
  // Opens rather than creates, so that asking does not bring the key into being. There is a handle
  // to close only after success.
  const bool found = vesk::registry::OpenKey(root, path, vesk::registry::Access::Read, &key) == vesk::registry::kSuccess;
  if (found) vesk::registry::CloseKey(key);
  return found;
}

std::string ExportAll() {
  // Both exports append to the same file, current user first, so two trees can be compared as one
  // text.
  vesk::regfile::File file;
  vesk::regfile::TreeFailure failure;
  EXPECT_EQ(vesk::regfile::ExportKey({vesk::regfile::Root::CurrentUser, ""}, &file, &failure), vesk::registry::kSuccess);
  EXPECT_EQ(vesk::regfile::ExportKey({vesk::regfile::Root::LocalMachine, ""}, &file, &failure), vesk::registry::kSuccess);
  return vesk::regfile::Write(file);
}

constexpr const char* kPage = "Software\\BRINNA'S OFFICE\\Vesk\\Define\\Page";

TEST(RegFileTree, ExportImportRoundTripKeepsJapaneseTextsAndOrder) {
  // Lives outside the inner scope so that the text survives the first store, which is gone before
  // the second one is created.
  std::string exported;
  {
    testsupport::PrivateRegistry store;
    const auto cu = vesk::registry::HKEY_CURRENT_USER;
    SetText(cu, kPage, "Caption", "ページ１ \"引用\" C:\\表示\\ソフト");
    SetNumber(cu, kPage, "ButtonNum", 10);
    SetNumber(cu, kPage, "Left", -120);
    SetText(cu, kPage, "", "既定");
    SetText(cu, kPage, "Memo", "一行目\n二行目");
    // Created Zeta before Alpha: the export follows the store, not the alphabet.
    SetText(cu, "Software\\BRINNA'S OFFICE\\Vesk\\Zeta", "z", "1");
    // Creating this path also creates Alpha on the way, which is why the export below has a
    // section for Alpha itself, ahead of its child.
    SetText(cu, "Software\\BRINNA'S OFFICE\\Vesk\\Alpha\\設定", "名前", "値");
    SetNumber(vesk::registry::HKEY_LOCAL_MACHINE, "Software\\Vesk", "Installed", 1);
    exported = ExportAll();
  }
  const std::size_t zeta = exported.find("[HKEY_CURRENT_USER\\Software\\BRINNA'S OFFICE\\Vesk\\Zeta]");
  const std::size_t alpha = exported.find("[HKEY_CURRENT_USER\\Software\\BRINNA'S OFFICE\\Vesk\\Alpha]");
  const std::size_t alphaChild = exported.find("[HKEY_CURRENT_USER\\Software\\BRINNA'S OFFICE\\Vesk\\Alpha\\設定]");
  const std::size_t machine = exported.find("[HKEY_LOCAL_MACHINE]");
  ASSERT_NE(zeta, std::string::npos) << exported;
  EXPECT_LT(exported.find("\\Define\\Page]"), zeta);
  EXPECT_LT(zeta, alpha);
  EXPECT_LT(alpha, alphaChild);
  EXPECT_LT(alphaChild, machine);
  EXPECT_NE(exported.find("\"Left\"=dword:ffffff88\n"), std::string::npos);

  testsupport::PrivateRegistry fresh;
  const vesk::regfile::ParseResult parsed = vesk::regfile::Parse(exported);
  ASSERT_FALSE(parsed.error) << parsed.error->line << ": " << parsed.error->message;
  vesk::regfile::ImportFailure failure;
  ASSERT_EQ(vesk::regfile::ImportFile(parsed.file, &failure), vesk::registry::kSuccess) << failure.message;

  EXPECT_EQ(Shown(vesk::registry::HKEY_CURRENT_USER, kPage, "Caption"),
            "Caption\tREG_SZ\tページ１ \"引用\" C:\\\\表示\\\\ソフト");
  EXPECT_EQ(Shown(vesk::registry::HKEY_CURRENT_USER, kPage, "Memo"), "Memo\tREG_SZ\t一行目\\n二行目");
  EXPECT_EQ(Shown(vesk::registry::HKEY_CURRENT_USER, kPage, "Left"), "Left\tREG_DWORD\t4294967176");
  EXPECT_EQ(Shown(vesk::registry::HKEY_CURRENT_USER, "Software\\BRINNA'S OFFICE\\Vesk\\Alpha\\設定", "名前"),
            "名前\tREG_SZ\t値");
  // Comparing whole exports covers order, spelling, types and data in one step, including values
  // not looked up above.
  EXPECT_EQ(ExportAll(), exported);
}

TEST(RegFileTree, TheProgramsWholeTreeRoundTrips) {
  // A first start, every section saved, a few entries with Japanese texts.
  std::string exported;
  {
    testsupport::PrivateRegistry store;
    vesk::KeyTree tree;
    bool firstStart = false;
    ASSERT_EQ(vesk::OpenRegistryTree(tree, &firstStart), vesk::registry::kSuccess);
    ASSERT_EQ(vesk::InitialiseEntries(tree), vesk::registry::kSuccess);
    vesk::EntryStore entries(tree);
    ASSERT_EQ(entries.Store(7, {"日本語エディタ", "/usr/bin/gedit \"メモ.txt\"", "/home/利用者", "/usr/share/x.png", 2}),
              vesk::registry::kSuccess);
    vesk::SettingsRecord record = vesk::DefaultSettings("/opt/vesk");
    vesk::SettingsInput input = vesk::InputFrom(record);
    input.Resource.ResourceYellow = "40";
    input.Resource.ResourceRed = "20";
    input.Alarm.Interval = "5";
    input.Page.Title[3] = "ツール";
    ASSERT_EQ(vesk::SaveAllSettings(tree, input, record), vesk::registry::kSuccess);
    ASSERT_EQ(vesk::SaveResumeState(tree, vesk::DefaultResumeSettings()), vesk::registry::kSuccess);
    ASSERT_EQ(vesk::StampVersion(), vesk::registry::kSuccess);
    // Drops the opened tree while its store still exists; the store ends with the inner scope.
    tree = vesk::KeyTree();
    exported = ExportAll();
  }
  EXPECT_NE(exported.find("\\Define\\App\\150]"), std::string::npos);
  EXPECT_NE(exported.find("\"Title3\"=\"ツール\""), std::string::npos);

  testsupport::PrivateRegistry fresh;
  const vesk::regfile::ParseResult parsed = vesk::regfile::Parse(exported);
  ASSERT_FALSE(parsed.error) << parsed.error->line << ": " << parsed.error->message;
  vesk::regfile::ImportFailure failure;
  ASSERT_EQ(vesk::regfile::ImportFile(parsed.file, &failure), vesk::registry::kSuccess) << failure.message;
  EXPECT_EQ(ExportAll(), exported);

  // And the program reads the imported tree as it wrote it.
  vesk::KeyTree tree;
  // Starts as the opposite of what is expected, so the check below proves that the call wrote it.
  bool firstStart = true;
  ASSERT_EQ(vesk::OpenRegistryTree(tree, &firstStart), vesk::registry::kSuccess);
  EXPECT_FALSE(firstStart);
  vesk::EntryTable entries;
  EXPECT_EQ(vesk::LoadLauncherEntries(tree, entries), vesk::registry::kSuccess);
  EXPECT_EQ(entries[7].Title, "日本語エディタ");
  EXPECT_EQ(entries[7].Command, "/usr/bin/gedit \"メモ.txt\"");
  vesk::PageSettings page;
  EXPECT_EQ(vesk::LoadPageSettings(tree, page), vesk::registry::kSuccess);
  EXPECT_EQ(page.Title[3], "ツール");
  tree = vesk::KeyTree();
}

TEST(RegFileTree, ExportUsesTheStoredSpelling) {
  testsupport::PrivateRegistry store;
  SetText(vesk::registry::HKEY_CURRENT_USER, kPage, "Caption", "x");
  // Differs from the stored path in case only. The lookup has to ignore case, yet the exported
  // header and the value name below must show the spelling given when they were created.
  const vesk::regfile::KeyPath typed{vesk::regfile::Root::CurrentUser, "software\\brinna's office\\VESK\\define\\page"};
  vesk::regfile::File file;
  vesk::regfile::TreeFailure failure;
  ASSERT_EQ(vesk::regfile::ExportKey(typed, &file, &failure), vesk::registry::kSuccess);
  // Only the key asked for gets a section; its parents are not listed.
  EXPECT_EQ(vesk::regfile::Write(file), kV5 + "[HKEY_CURRENT_USER\\" + kPage + "]\n\"Caption\"=\"x\"\n\n");
  vesk::regfile::KeyHandle key;
  ASSERT_EQ(vesk::regfile::OpenPath(typed, vesk::registry::Access::Read, &key), vesk::registry::kSuccess);
  vesk::registry::Value value;
  ASSERT_EQ(vesk::registry::GetValue(key.get(), "CAPTION", &value), vesk::registry::kSuccess);
  EXPECT_EQ(value.name, "Caption");
}

TEST(RegFileTree, ImportAppliesDeletionLines) {
  testsupport::PrivateRegistry store;
  const auto cu = vesk::registry::HKEY_CURRENT_USER;
  SetNumber(cu, "Software\\T\\Keep", "a", 1);
  SetText(cu, "Software\\T\\Keep", "b", "stays");
  SetText(cu, "Software\\T\\Gone\\Deep", "x", "y");

  // Deleting a key takes its subkeys with it, so Deep goes with Gone. Deleting a key or value that
  // does not exist counts as success, and b, which the file does not name, keeps its data.
  const auto parsed = vesk::regfile::Parse(kV5 +
                                     "[-HKEY_CURRENT_USER\\Software\\T\\Gone]\n"
                                     "[-HKEY_CURRENT_USER\\Software\\T\\NeverWas]\n"
                                     "[HKEY_CURRENT_USER\\Software\\T\\Keep]\n"
                                     "\"a\"=-\n"
                                     "\"missing\"=-\n"
                                     "\"c\"=\"new\"\n");
  ASSERT_FALSE(parsed.error);
  vesk::regfile::ImportFailure failure;
  ASSERT_EQ(vesk::regfile::ImportFile(parsed.file, &failure), vesk::registry::kSuccess) << failure.message;

  EXPECT_FALSE(KeyExists(cu, "Software\\T\\Gone"));
  EXPECT_TRUE(KeyExists(cu, "Software\\T\\Keep"));
  EXPECT_EQ(Shown(cu, "Software\\T\\Keep", "a"), "missing");
  EXPECT_EQ(Shown(cu, "Software\\T\\Keep", "b"), "b\tREG_SZ\tstays");
  EXPECT_EQ(Shown(cu, "Software\\T\\Keep", "c"), "c\tREG_SZ\tnew");
}

TEST(RegFileTree, ImportWritesNothingWhenARootCannotBeWritten) {
  testsupport::PrivateRegistry store;
  {
    // The scope closes the stream, which writes the text out before the import opens the file.
    std::ofstream broken(store.dir() / "machine.db", std::ios::binary);
    broken << "this is not a key tree, just some text that fills the header page of a file";
  }
  // The writable root comes first, which gives the test its point: if the import wrote section by
  // section, First would exist by the time the broken machine store is found.
  const auto parsed = vesk::regfile::Parse(kV5 +
                                     "[HKEY_CURRENT_USER\\Software\\First]\n\"a\"=\"1\"\n\n"
                                     "[HKEY_LOCAL_MACHINE\\Software\\Second]\n\"b\"=\"2\"\n");
  ASSERT_FALSE(parsed.error);
  vesk::regfile::ImportFailure failure;
  EXPECT_NE(vesk::regfile::ImportFile(parsed.file, &failure), vesk::registry::kSuccess);
  EXPECT_NE(failure.message.find("machine.db"), std::string::npos) << failure.message;
  EXPECT_FALSE(KeyExists(vesk::registry::HKEY_CURRENT_USER, "Software\\First"));
}

// Imports `text` into the current private tree as vesk-reg does.
vesk::registry::Code Import(const std::string& text, vesk::regfile::ImportFailure* failure) {
  // A store that does not exist yet is to start empty, without the program's defaults, or the tree
  // would hold keys that the text never named.
  vesk::registry::SetMissingStore(vesk::registry::MissingStore::CreateEmpty);
  const vesk::regfile::ParseResult parsed = vesk::regfile::Parse(text);
  EXPECT_FALSE(parsed.error) << parsed.error->line << ": " << parsed.error->message;
  return vesk::regfile::ImportFile(parsed.file, failure);
}

TEST(RegFileTree, ImportWritesExactlyWhatTheFileHolds) {
  // The texts are already in the exact form that Write gives: long root names, both roots present
  // even when empty, lower-case hex, a blank line after each section. Only then can the export be
  // compared with its input character by character. hex(4):01,02 stays hex because two bytes are
  // no complete dword.
  const std::string files[] = {
      kV5 + "[HKEY_CURRENT_USER]\n\n[HKEY_LOCAL_MACHINE]\n\n",
      kV5 + "[HKEY_CURRENT_USER]\n\"AtRoot\"=dword:00000001\n\n[HKEY_CURRENT_USER\\Other]\n\n[HKEY_LOCAL_MACHINE]\n\n",
      // Data that only hex carries: other types, a NUL inside a text, a short dword.
      kV5 + "[HKEY_CURRENT_USER]\n\n[HKEY_CURRENT_USER\\Software]\n\"Bin\"=hex:00,ff\n\"Multi\"=hex(7):61,00,62,00,00\n"
            "\"Short\"=hex(4):01,02\n\"None\"=hex(0):\n\n[HKEY_LOCAL_MACHINE]\n\n",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    // A new store for each text, so that keys from the previous turn cannot show up in the export.
    testsupport::PrivateRegistry fresh;
    vesk::regfile::ImportFailure failure;
    ASSERT_EQ(Import(file, &failure), vesk::registry::kSuccess) << failure.message;
    EXPECT_EQ(ExportAll(), file);
  }
}

TEST(RegFileTree, TheProgramStartsOnARestoreThatHoldsOnlyTheRoots) {
  // Such a tree lacks the Software key that a tree the program made holds.
  testsupport::PrivateRegistry fresh;
  vesk::regfile::ImportFailure failure;
  ASSERT_EQ(Import(kV5 + "[HKEY_CURRENT_USER]\n\n[HKEY_LOCAL_MACHINE]\n\n", &failure), vesk::registry::kSuccess)
      << failure.message;
  // Import chose CreateEmpty; the program's own start is tried with the defaults setting.
  // OpenRegistryTree must still report a first start, as the tree has its roots but no keys of the
  // program.
  vesk::registry::SetMissingStore(vesk::registry::MissingStore::CreateWithDefaults);
  vesk::KeyTree tree;
  bool firstStart = false;
  ASSERT_EQ(vesk::OpenRegistryTree(tree, &firstStart), vesk::registry::kSuccess);
  EXPECT_TRUE(firstStart);
  EXPECT_EQ(vesk::StampVersion(), vesk::registry::kSuccess);
  tree = vesk::KeyTree();
  EXPECT_TRUE(KeyExists(vesk::registry::HKEY_CURRENT_USER, "Software\\BRINNA'S OFFICE\\Vesk\\Define\\App"));
  EXPECT_TRUE(KeyExists(vesk::registry::HKEY_LOCAL_MACHINE, "Software\\BRINNA'S OFFICE\\Vesk"));
}

TEST(RegFileTree, ImportSaysWhyTheStoreRefusesAValueAndWritesNothing) {
  std::string deep = "HKEY_CURRENT_USER";
  // One level more than the 512 that the store allows.
  for (int i = 0; i < 513; ++i) deep += "\\k";
  struct Case {
    std::string file;
    int line;
    const char* message;
  };
  // Three rows go just past a limit, such as 256 characters in a name against 255, and the last
  // breaks the text encoding. The lines follow from the two header lines, so in the first row the
  // key is 3, ok is 4 and big is 5.
  const Case cases[] = {
      {kV5 + "[HKCU\\A]\n\"ok\"=\"1\"\n\"big\"=\"" + std::string(vesk::registry::kMaxValueSize, 'x') + "\"\n", 5,
       "the data of value \"big\" is larger than 1 MiB"},
      {kV5 + "[HKCU\\A]\n\"" + std::string(256, 'n') + "\"=\"1\"\n", 4, "longer than 255 characters"},
      {kV5 + "[HKCU\\A]\n\"ok\"=\"1\"\n[" + deep + "]\n", 5, "the key path is deeper than 512 levels"},
      {kV5 + "[HKCU\\A]\n\"t\"=hex(1):61,ff,00\n", 4, "the data of value \"t\" is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    testsupport::PrivateRegistry fresh;
    vesk::regfile::ImportFailure failure;
    EXPECT_EQ(Import(c.file, &failure), vesk::registry::kInvalidParameter);
    EXPECT_EQ(failure.line, c.line);
    EXPECT_NE(failure.message.find(c.message), std::string::npos) << failure.message;
    // Two rows hold the valid value ok before the bad part, yet not even its key may exist
    // afterwards.
    EXPECT_FALSE(KeyExists(vesk::registry::HKEY_CURRENT_USER, "A"));
  }
}

TEST(RegFileTree, ExportRefusesWhatAnImportWouldRefuseInsteadOfWritingIt) {
  // Stored by an older version, before the store checked names and texts.
  struct Case {
    const char* sql;
    const char* message;
  };
  // Key 3 is Software\Old, as the messages show. The SQL writes past the store's own checks, with
  // CAST turning a blob into text that is not UTF-8. The last statement builds a chain: row 1 gets
  // id 101 under key 3, row 2 gets id 102 under 101, and so on down 5000 levels, far beyond 512.
  const Case cases[] = {
      {"INSERT INTO vals(key, name, fold, type, data) VALUES (3, CAST(x'6261ff' AS TEXT), 'x', 1, x'6100')",
       "HKEY_CURRENT_USER\\Software\\Old: the value name \"ba\\xff\" is not valid UTF-8"},
      {"INSERT INTO vals(key, name, fold, type, data) VALUES (3, 'T', 't', 1, x'61ff00')",
       "the data of value \"T\" is not valid UTF-8"},
      {"INSERT INTO keys(parent, name, fold) VALUES (3, CAST(x'ff' AS TEXT), 'y')",
       "HKEY_CURRENT_USER\\Software\\Old\\\\xff: the key name \"\\xff\" is not valid UTF-8"},
      {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
       "INSERT INTO keys(id, parent, name, fold) SELECT 100 + i, CASE i WHEN 1 THEN 3 ELSE 99 + i END, 'd', 'd' FROM n",
       "the key path is deeper than 512 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    testsupport::PrivateRegistry store;
    SetText(vesk::registry::HKEY_CURRENT_USER, "Software\\Old", "Fine", "fine");
    // Stands between the two writes: the first goes through the registry, the second straight into
    // its database file, and the export afterwards has to see both.
    vesk::registry::ResetForTesting();
    testsupport::RunSql(store.dir() / "user.db", c.sql);
    vesk::regfile::File file;
    vesk::regfile::TreeFailure failure;
    EXPECT_EQ(vesk::regfile::ExportKey({vesk::regfile::Root::CurrentUser, ""}, &file, &failure), vesk::registry::kInvalidParameter);
    EXPECT_NE(failure.message.find(c.message), std::string::npos) << failure.message;
    // The value Fine was in order, but a failed export hands out nothing, so a partial file cannot
    // pass for a full one.
    EXPECT_TRUE(file.sections.empty());
  }
}

}  // namespace
