#include "platform/shell/shell.h"

#include <glib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/shell/gio_launch.h"
#include "platform/shell/program_start.h"
#include "platform/shell/target.h"
#include "platform/shell/transient_scope.h"
#include "settings/debug_log.h"
#include "settings/settings.h"

namespace shell {
namespace {

using detail::Outcome;
using detail::TargetKind;

std::optional<Outcome> CheckFolder(const std::string& folder) {
  if (folder.empty()) return std::nullopt;
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0)
    return Outcome::Failure(kPathNotFound, "working folder " + folder + ": " + std::strerror(errno));
  if (!S_ISDIR(info.st_mode)) return Outcome::Failure(kPathNotFound, "working folder " + folder + ": not a folder");
  return std::nullopt;
}

Outcome Open(std::string_view verb, const std::string& file, const std::string& parameters,
             const std::string& folder) {
  if (!verb.empty() && g_ascii_strcasecmp(std::string(verb).c_str(), "open") != 0)
    return Outcome::Failure(kNoAssociation, file + ": no action \"" + std::string(verb) + "\"");
  if (auto failure = CheckFolder(folder)) return *failure;
  const detail::Target target = detail::ResolveFile(file, folder);
  if (target.failure.failed()) return target.failure;
  switch (target.kind) {
    case TargetKind::Program:
      return detail::StartDetached(target.location, detail::SplitParameters(parameters), folder);
    case TargetKind::DesktopEntry:
      return detail::LaunchDesktopEntry(target.location, detail::SplitParameters(parameters), folder);
    case TargetKind::Uri:
      return detail::OpenWithDefaultApplication(target.location, true, folder);
    case TargetKind::Document:
      break;
  }
  return detail::OpenWithDefaultApplication(target.location, false, folder);
}

Outcome Start(const std::string& commandLine) {
  std::vector<std::string> words = detail::SplitParameters(commandLine);
  if (words.empty()) return Outcome::Failure(kFileNotFound, "an empty command line");
  const detail::Target target = detail::ResolveProgram(words.front(), vesk::AppFolder);
  if (target.failure.failed()) return target.failure;
  words.erase(words.begin());
  return detail::StartDetached(target.location, words, {});
}

// A failure is told to the caller by its code and to the debug log with its
// reason; what started goes into scopes of its own.
int Finish(std::string_view caller, const Outcome& outcome) {
  if (outcome.failed()) {
    debug_log::AppendLine(std::string(caller) + ": " + outcome.reason + " (" + std::to_string(outcome.code) + ")");
    return outcome.code;
  }
  for (const std::int64_t pid : outcome.pids) detail::PlaceInOwnScope(pid, outcome.appId);
  return kStarted;
}

}  // namespace

int ShellOpen(QWidget* /*owner*/, std::string_view verb, const std::string& file, const std::string& parameters,
              const std::string& folder, int /*show*/) {
  return Finish("ShellOpen", Open(verb, file, parameters, folder));
}

int StartProgram(const std::string& commandLine) { return Finish("StartProgram", Start(commandLine)); }

bool IsProgramFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && detail::IsRunnableFile(path);
}

}  // namespace shell
