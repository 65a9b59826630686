// The programs' own options, answered before any display is opened: which
// arguments answer, and that the toolkit's own options and the program's
// words are left to start the program.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "settings/command_line.h"
#include "settings/version.h"

namespace {

const vesk::ProgramDescription kProgram{.name = "VeskMove", .usage = "VeskMove DDE", .summary = "Moves entries.\n"};

struct Answer {
  std::optional<int> exitCode;
  std::string printed;
};

// The words are taken by value because argv wants writable char pointers, and these point into the
// strings themselves. They are collected after the program name is inserted, since an insertion
// could move the strings. The closing null pointer follows the argv convention and is not counted
// in the size passed.
Answer HandleWords(std::vector<std::string> words) {
  words.insert(words.begin(), "VeskMove");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::ostringstream out;
  const auto exitCode = vesk::HandleCommandLine(kProgram, static_cast<int>(words.size()), argv.data(), out);
  return {exitCode, out.str()};
}

// Arguments are read from left to right and the first help or version option decides, even behind
// the toolkit's words.
TEST(ProgramOptions, HelpAndVersionAnswerTheFirstThatIsGiven) {
  struct Case {
    std::vector<std::string> words;
    std::string firstLine;
  };
  const std::string version = std::string("VeskMove Ver") + vesk::kVersion;
  const Case cases[] = {
      {{"--help"}, "Usage: VeskMove DDE"},
      {{"-h"}, "Usage: VeskMove DDE"},
      {{"--version"}, version},
      {{"--version", "--help"}, version},
      {{"-h", "--version"}, "Usage: VeskMove DDE"},
      {{"DDE", "-platform", "xcb", "--help"}, "Usage: VeskMove DDE"},
  };
  for (const Case& c : cases) {
    const Answer answer = HandleWords(c.words);
    EXPECT_EQ(answer.exitCode, 0) << c.words.front();
    EXPECT_EQ(answer.printed.substr(0, answer.printed.find('\n')), c.firstLine) << c.words.front();
  }
  EXPECT_NE(HandleWords({"--help"}).printed.find("  VESK_REGISTRY_DIR  "), std::string::npos);
}

// No exit code means that the program should go on. -hx is not read as -h, and a help option
// behind -- is an ordinary word.
TEST(ProgramOptions, EverythingElseStartsTheProgram) {
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {},
           {"DDE"},
           // The toolkit's options; their letters are no short options of ours.
           {"-stylesheet", "style.qss"},
           {"-platform", "offscreen", "-display", ":0"},
           {"--unknown"},
           {"-hx"},
           {"--", "--help"},
       }) {
    const Answer answer = HandleWords(words);
    // The first row has no words, and front() on an empty vector would be undefined.
    EXPECT_EQ(answer.exitCode, std::nullopt) << (words.empty() ? "" : words.front());
    EXPECT_EQ(answer.printed, "");
  }
}

}  // namespace
