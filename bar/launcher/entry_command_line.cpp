#include "bar/launcher/entry_command_line.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace vesk {
namespace {

namespace fs = std::filesystem;

bool NamesExistingPath(std::string_view cmd, std::string_view folder) {
  std::error_code error;
  fs::path path(cmd);
  if (path.is_relative()) path = (folder.empty() ? fs::current_path(error) : fs::path(folder)) / path;
  return fs::exists(path, error);
}

// Keywords searched in turn over the whole line: an "EXE" anywhere wins over
// an earlier "COM".
std::size_t ProgramEnd(std::string_view cmd) {
  std::string upper(cmd);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const char* keyword : {"EXE", "BAT", "COM", "PIF"}) {
    if (const std::size_t at = upper.find(keyword); at != std::string::npos) return at + 1;  // 1-based
  }
  return 0;
}

}  // namespace

CommandLine SplitCommandLine(std::string_view cmd, std::string_view folder) {
  if (cmd.front() == '"') {
    const std::size_t close = cmd.find('"', 1);
    if (close == std::string_view::npos) return {std::string(cmd.substr(1)), {}};
    std::string_view rest = cmd.substr(close + 1);
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    return {std::string(cmd.substr(1, close - 1)), std::string(rest)};
  }
  if (NamesExistingPath(cmd, folder)) return {std::string(cmd), {}};
  // 1-based positions, as the rule is stated: the first space at or after
  // pos + 1 separates the file from its parameters.
  const std::size_t pos = ProgramEnd(cmd);
  const std::size_t space = cmd.find(' ', pos);
  if (space == std::string_view::npos) return {std::string(cmd), {}};
  return {std::string(cmd.substr(0, space)), std::string(cmd.substr(space + 1))};
}

}  // namespace vesk
