#include "platform/shell/target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/glib/desktop_entry.h"
#include "platform/glib/glib_ptr.h"

namespace vesk::shell::detail {
namespace {

namespace fs = std::filesystem;
using glib::CharPtr;
using glib::HasDesktopEntryName;

Target Found(TargetKind kind, std::string location) { return {kind, std::move(location), {}}; }

Target NotFound(int code, const std::string& path, std::string_view why) {
  return {TargetKind::Document, path, Outcome::Failure(code, path + ": " + std::string(why))};
}

// Only a program file or a script says how to run it; anything else with an
// executable bit (every file on many removable drives) is a document. Reads
// four bytes, and never waits on a pipe or device.
bool LooksRunnable(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno == EACCES;  // execute-only: let the start decide
  std::array<char, 4> head{};
  const ssize_t got = ::read(fd, head.data(), head.size());
  ::close(fd);
  if (got >= 2 && head[0] == '#' && head[1] == '!') return true;
  return got == 4 && std::memcmp(head.data(), "\x7f" "ELF", 4) == 0;
}

// Why a path that cannot be reached fails: a missing file in an existing
// folder, or a missing or closed folder on the way.
Target Unreachable(const std::string& path, int error) {
  if (error == ENOENT) {
    std::error_code ignored;
    const bool folderExists = fs::is_directory(fs::path(path).parent_path(), ignored);
    return NotFound(folderExists ? kFileNotFound : kPathNotFound, path, std::strerror(error));
  }
  if (error == EACCES) return NotFound(kAccessDenied, path, std::strerror(error));
  return NotFound(kPathNotFound, path, std::strerror(error));
}

}  // namespace

bool IsRunnableFile(const std::string& path) { return ::access(path.c_str(), X_OK) == 0 && LooksRunnable(path); }

namespace {

Target Classify(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return Unreachable(path, errno);
  if (S_ISDIR(info.st_mode)) return Found(TargetKind::Document, path);
  if (S_ISREG(info.st_mode)) {
    if (HasDesktopEntryName(path)) return Found(TargetKind::DesktopEntry, path);
    if (IsRunnableFile(path)) return Found(TargetKind::Program, path);
  }
  return Found(TargetKind::Document, path);
}

bool IsBareName(const std::string& name) { return name.find('/') == std::string::npos; }

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::string OnPath(const std::string& name) {
  const CharPtr found(g_find_program_in_path(name.c_str()));
  return found ? std::string(found.get()) : std::string{};
}

std::string LocalPathOf(const std::string& uri) {
  const CharPtr path(g_filename_from_uri(uri.c_str(), nullptr, nullptr));
  return path ? std::string(path.get()) : std::string{};
}

}  // namespace

std::string InFolder(const std::string& folder, const std::string& name) {
  std::error_code ignored;
  const fs::path base = folder.empty() ? fs::current_path(ignored) : fs::path(folder);
  return (fs::absolute(base, ignored) / name).lexically_normal().string();
}

bool IsUri(const std::string& text) {
  const CharPtr scheme(g_uri_parse_scheme(text.c_str()));
  return scheme && std::strlen(scheme.get()) > 1;
}

Target ResolveFile(const std::string& file, const std::string& folder) {
  if (file.empty()) return {TargetKind::Document, file, Outcome::Failure(kFileNotFound, "no file named")};
  const std::string inFolder = InFolder(folder, file);
  if (Exists(inFolder)) return Classify(inFolder);
  if (IsUri(file)) {
    if (g_ascii_strncasecmp(file.c_str(), "file:", 5) == 0) {
      const std::string local = LocalPathOf(file);
      if (local.empty()) return NotFound(kFileNotFound, file, "not a local file URI");
      return Classify(local);
    }
    return Found(TargetKind::Uri, file);
  }
  if (IsBareName(file)) {
    if (std::string program = OnPath(file); !program.empty()) return Found(TargetKind::Program, program);
  }
  return Classify(inFolder);
}

Target ResolveProgram(const std::string& name, const std::string& firstFolder) {
  if (name.empty()) return {TargetKind::Program, name, Outcome::Failure(kFileNotFound, "no program named")};
  const bool bare = IsBareName(name);
  const std::string path = InFolder(bare ? firstFolder : std::string{}, name);
  if (bare && !Exists(path)) {
    if (std::string program = OnPath(name); !program.empty()) return Found(TargetKind::Program, program);
  }
  Target target = Classify(path);
  if (!target.failure.failed() && target.kind != TargetKind::Program) {
    // An executable file of no known format is a bad program; a document
    // or folder cannot be run at all.
    const bool executableFile = fs::is_regular_file(path) && ::access(path.c_str(), X_OK) == 0;
    return NotFound(executableFile ? kBadFormat : kAccessDenied, path, "not a program");
  }
  return target;
}

}  // namespace vesk::shell::detail
