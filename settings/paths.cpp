/*
 * Splits and joins path texts by looking for the last separator. Results are new strings, and
 * nothing is normalised.
 */
#include "settings/paths.h"

namespace vesk {
namespace {

constexpr std::string_view kSeparators = "\\/";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string GetFileName(std::string_view path) {
  const auto last = path.find_last_of(kSeparators);
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

// The name is built as its own string before the assignment, so `path` may view `fileName` itself.
std::string GetFileName(std::string_view path, std::string& fileName) {
  fileName = GetFileName(path);
  return fileName;
}

std::string GetFolderName(std::string_view path) {
  const auto last = path.find_last_of(kSeparators);
  if (last == std::string_view::npos) return {};
  // A drive root such as C:\ keeps its separator.
  if (last == 2 && (path[2] == '\\' || path[1] == ':')) return std::string(path.substr(0, 3));
  if (last == 0 && path[0] == '/') return "/";
  return std::string(path.substr(0, last));
}

// Only the last dot cuts: "a.tar.gz" gives "a.tar", and ".profile" gives an empty text.
std::string GetBaseName(std::string_view path) {
  const std::string name = GetFileName(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  if (joined.empty() || !IsSeparator(joined.back())) {
    // Windows-style folders keep their own separator.
    const bool backslashStyle = joined.find('\\') != std::string::npos && joined.find('/') == std::string::npos;
    // "C:\Vesk" gets a backslash; a folder that mixes both styles, or has no separator such as
    // "Vesk", gets "/".
    joined += backslashStyle ? '\\' : '/';
  }
  joined += name;
  return joined;
}

}  // namespace vesk
