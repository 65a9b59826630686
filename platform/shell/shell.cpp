/*
 * Resolves a file or a command line to a target, starts it in the way its kind asks for and
 * reduces the result to one integer code. Open and Start return at the first failure with an
 * Outcome, and Finish alone logs it or asks for scopes. The failure log and the program folder sit
 * in one Setup shared by all calls without a lock, so they are best set before the first one.
 */
#include "platform/shell/shell.h"

#include <glib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/shell/gio_launch.h"
#include "platform/shell/program_start.h"
#include "platform/shell/target.h"
#include "platform/shell/transient_scope.h"

namespace vesk::shell {
namespace {

using detail::Outcome;
using detail::TargetKind;

// What the program tells the shell once at start.
struct Setup {
  FailureLog failureLog;
  std::string programFolder;
};

// Made at the first call, so the setters work even during static initialisation.
Setup& TheSetup() {
  static Setup setup;
  return setup;
}

// No value means the folder will do; an empty one passes unchecked. stat follows symbolic links,
// so a link to a folder passes too.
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
  // The view need not end in a null character, which g_ascii_strcasecmp relies on, hence the copy.
  if (!verb.empty() && g_ascii_strcasecmp(std::string(verb).c_str(), "open") != 0)
    return Outcome::Failure(kNoAssociation, file + ": no action \"" + std::string(verb) + "\"");
  // Checked before the file is resolved, so a bad folder fails with kPathNotFound even when the
  // file is an absolute path.
  if (auto failure = CheckFolder(folder)) return *failure;
  const detail::Target target = detail::ResolveFile(file, folder);
  // A target that was found carries a default Outcome with kStarted, 33, which is not below
  // kFirstSuccess, 32, and so does not count as failed.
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
  // A text of nothing but spaces also yields no words, and front() needs at least one.
  if (words.empty()) return Outcome::Failure(kFileNotFound, "an empty command line");
  const detail::Target target = detail::ResolveProgram(words.front(), TheSetup().programFolder);
  if (target.failure.failed()) return target.failure;
  // The resolved location takes the place of the first word; the rest are the arguments.
  words.erase(words.begin());
  return detail::StartDetached(target.location, words, {});
}

// A failure is told to the caller by its code and to the failure log with
// its reason; what started goes into scopes of its own.
int Finish(std::string_view caller, const Outcome& outcome) {
  const FailureLog& log = TheSetup().failureLog;
  if (outcome.failed()) {
    if (log) log(std::string(caller) + ": " + outcome.reason + " (" + std::to_string(outcome.code) + ")");
    return outcome.code;
  }
  // A scope that cannot be made leaves the result alone: the program already runs, so the caller
  // still gets kStarted.
  for (const std::int64_t pid : outcome.pids) detail::PlaceInOwnScope(pid, outcome.appId, log);
  return kStarted;
}

}  // namespace

void SetFailureLog(FailureLog log) { TheSetup().failureLog = std::move(log); }

void SetProgramFolder(std::string folder) { TheSetup().programFolder = std::move(folder); }

int ShellOpen(QWidget* /*owner*/, std::string_view verb, const std::string& file, const std::string& parameters,
              const std::string& folder, int /*show*/) {
  return Finish("ShellOpen", Open(verb, file, parameters, folder));
}

int StartProgram(const std::string& commandLine) { return Finish("StartProgram", Start(commandLine)); }

bool IsProgramFile(const std::string& path) {
  struct stat info {};
  // The regular file test matters because folders usually have executable bits as well.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && detail::IsRunnableFile(path);
}

}  // namespace vesk::shell
