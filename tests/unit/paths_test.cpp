#include "settings/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vesk;

struct PathCase {
  const char* operation;
  std::string (*function)(std::string_view);
  const char* path;
  const char* expected;
};

std::string JoinAppAndTime(std::string_view folder) { return JoinPath(folder, "TIME.WAV"); }
// GetFileName can also take a second argument, so this wrapper gives the table a plain function of
// one path.
std::string FileNameOf(std::string_view path) { return GetFileName(path); }

TEST(PathsTest, SplitsAndJoinsWindowsAndPosixPaths) {
  const PathCase cases[] = {
      {"GetFileName", FileNameOf, "C:\\TOOLS\\EDIT.EXE", "EDIT.EXE"},
      {"GetFileName", FileNameOf, "EDIT.EXE", "EDIT.EXE"},
      {"GetFileName", FileNameOf, "C:\\TOOLS\\", ""},
      {"GetFileName", FileNameOf, "/usr/bin/gedit", "gedit"},
      {"GetFolderName", GetFolderName, "C:\\TOOLS\\EDIT.EXE", "C:\\TOOLS"},
      {"GetFolderName", GetFolderName, "C:\\EDIT.EXE", "C:\\"},
      {"GetFolderName", GetFolderName, "EDIT.EXE", ""},
      {"GetFolderName", GetFolderName, "\\EDIT.EXE", ""},
      {"GetFolderName", GetFolderName, "/usr/bin/gedit", "/usr/bin"},
      {"GetFolderName", GetFolderName, "/bin", "/"},
      {"GetFolderName", GetFolderName, "/a/b", "/a"},
      {"GetBaseName", GetBaseName, "C:\\TOOLS\\EDIT.EXE", "EDIT"},
      {"GetBaseName", GetBaseName, "C:\\TOOLS\\PACK.TAR.GZ", "PACK.TAR"},
      {"GetBaseName", GetBaseName, "C:\\V1.2\\README", "README"},
      {"GetBaseName", GetBaseName, "/opt/v1.2/run", "run"},
      {"JoinPath", JoinAppAndTime, "C:\\APP", "C:\\APP\\TIME.WAV"},
      {"JoinPath", JoinAppAndTime, "C:\\", "C:\\TIME.WAV"},
      {"JoinPath", JoinAppAndTime, "/opt/vesk", "/opt/vesk/TIME.WAV"},
      {"JoinPath", JoinAppAndTime, "/", "/TIME.WAV"},
      {"JoinPath", JoinAppAndTime, "", "/TIME.WAV"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.function(c.path), c.expected) << c.operation << "(" << c.path << ")";
}

TEST(PathsTest, GetFileNameAlsoHandsTheNameBack) {
  // Starts with another text so that an argument left unwritten would show.
  std::string name = "old";
  EXPECT_EQ(GetFileName("/tmp/x.wav", name), "x.wav");
  EXPECT_EQ(name, "x.wav");
}

}  // namespace
