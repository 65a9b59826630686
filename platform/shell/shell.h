// Opening files and starting programs as the desktop does.
//
// What a file names decides how it opens:
//   a program (an executable ELF file or "#!" script, or a bare name found
//   on PATH)      started directly, the parameters split into arguments
//                 without any shell: double quotes group, nothing else is
//                 special
//   a desktop entry (.desktop)
//                 its application through GIO (Exec field codes, TryExec,
//                 Terminal, Path); the parameters are its file arguments
//   a document, folder or URL
//                 the desktop's default application for its type; the
//                 parameters are ignored
// A relative file is looked for in the working folder; an empty working
// folder means the current one. Started programs belong to nobody: they run
// in a session of their own, not as children of the caller, and in a
// transient scope of their own where a systemd user manager is on the
// session bus. A failure writes one line with its reason to the failure
// log that the program sets.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace vesk::shell {

// Results below kFirstSuccess are failures, with the platform's numbers.
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kOutOfMemory = 8;
inline constexpr int kBadFormat = 11;
inline constexpr int kAssociationIncomplete = 27;
inline constexpr int kNoAssociation = 31;
inline constexpr int kFirstSuccess = 32;
inline constexpr int kStarted = 33;

// The show mode of a normal window, the only one the programs use.
inline constexpr int kShowNormal = 5;

// Where each failure's line goes (the bar sends it to the debug log);
// nowhere until set.
using FailureLog = std::function<void(const std::string& line)>;
void SetFailureLog(FailureLog log);

// The folder StartProgram looks in before PATH (the bar's own folder);
// the current folder until set.
void SetProgramFolder(std::string folder);

// The open action. The verb is "Open" (in any case) or empty; others have
// no association. The owner and the show mode change nothing here: started
// programs place their own windows.
int ShellOpen(QWidget* owner, std::string_view verb, const std::string& file, const std::string& parameters,
              const std::string& folder, int show);

// Starts a program by command line: the first word is the program, looked
// for in the program folder first and then on PATH; the rest are its
// arguments.
int StartProgram(const std::string& commandLine);

// True for a file that the open action starts as a program: a regular file
// with an executable bit that is an ELF file or a "#!" script.
bool IsProgramFile(const std::string& path);

}  // namespace vesk::shell
