// The split of an entry's command line into file and parameters: the
// keyword rule with its edge cases, and the quoted and existing-path forms
// that come before it.
#include <gtest/gtest.h>

#include <fstream>

#include "bar/launcher/entry_command_line.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::SplitCommandLine;

struct SplitCase {
  std::string cmd;
  std::string file;
  std::string parameters;
  std::string folder = {};
};

TEST(SplitCommandLine, TableOfCases) {
  testsupport::TempDir dir;
  const auto files = dir / "My Files";
  std::filesystem::create_directories(files / "EXE dir");
  std::ofstream(files / "memo.txt") << "x";
  std::ofstream(files / "EXE dir" / "run it") << "x";
  const std::string base = dir.path().string();
  const std::vector<SplitCase> cases = {
      {R"(C:\WINDOWS\NOTEPAD.EXE C:\DATA\MEMO.TXT)", R"(C:\WINDOWS\NOTEPAD.EXE)", R"(C:\DATA\MEMO.TXT)"},
      // No space after the keyword: the whole line.
      {R"(C:\Program Files\Tool\tool.exe)", R"(C:\Program Files\Tool\tool.exe)", ""},
      // No keyword: split at the first space.
      {"notepad memo.txt", "notepad", "memo.txt"},
      {R"(C:\My Documents\letter.doc)", R"(C:\My)", R"(Documents\letter.doc)"},
      // A keyword inside a folder name.
      {R"(C:\COMICS\VIEW.PIF /x)", R"(C:\COMICS\VIEW.PIF)", "/x"},
      // "EXE" in a parameter wins over the earlier "COM".
      {R"(C:\APP\VIEWER.COM C:\DATA\SETUP.EXE)", R"(C:\APP\VIEWER.COM C:\DATA\SETUP.EXE)", ""},
      {R"(C:\APP\VIEWER.COM C:\DATA\SETUP.EXE /q)", R"(C:\APP\VIEWER.COM C:\DATA\SETUP.EXE)", "/q"},
      // "BAT" is tried before "COM".
      {"x.com y.bat z", "x.com y.bat", "z"},
      {R"(c:\tools\run.bat -q)", R"(c:\tools\run.bat)", "-q"},
      // The parameters are the rest of the line as it stands.
      {"notepad  memo.txt", "notepad", " memo.txt"},
      {"tool.exe", "tool.exe", ""},
      {"/usr/bin/xterm -e top", "/usr/bin/xterm", "-e top"},
      // Quotes name the file.
      {R"("/home/a/My Files/tool" -x "y z")", "/home/a/My Files/tool", R"(-x "y z")"},
      {R"("C:\Program Files\a.exe")", R"(C:\Program Files\a.exe)", ""},
      {R"("/a b/c"   -q)", "/a b/c", "-q"},
      {R"("a"x)", "a", "x"},
      // An unclosed quote runs to the end.
      {R"("/a b/c -q)", "/a b/c -q", ""},
      // An existing file or folder is the whole line.
      {(files / "memo.txt").string(), (files / "memo.txt").string(), ""},
      {files.string(), files.string(), ""},
      // Before the keyword rule, which would split after "EXE dir".
      {(files / "EXE dir" / "run it").string(), (files / "EXE dir" / "run it").string(), ""},
      // Relative to the entry's folder.
      {"My Files/memo.txt", "My Files/memo.txt", "", base},
      {"My Files/memo.txt", "My", "Files/memo.txt", "/nonexistent"},
      // What does not exist keeps the keyword rule.
      {base + "/My Files/missing.txt", base + "/My", "Files/missing.txt"},
      {(files / "memo.txt").string() + " extra", base + "/My", "Files/memo.txt extra"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.cmd);
    const vesk::CommandLine line = SplitCommandLine(c.cmd, c.folder);
    EXPECT_EQ(line.file, c.file);
    EXPECT_EQ(line.parameters, c.parameters);
  }
}

}  // namespace
