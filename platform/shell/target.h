// What a file text names: a program, a desktop entry, a document or folder,
// or a URL; found the way the open action looks for it.
#pragma once

#include <string>

#include "platform/shell/outcome.h"

namespace vesk::shell::detail {

enum class TargetKind { Program, DesktopEntry, Document, Uri };

struct Target {
  TargetKind kind = TargetKind::Document;
  std::string location;  // an absolute path, or the URI of kind Uri
  Outcome failure;       // set when the file cannot be found
};

// For the open action: a relative file is looked for in the folder (empty:
// the current folder), a bare name that is not there on PATH.
Target ResolveFile(const std::string& file, const std::string& folder);

// For a program start: a bare name is looked for in firstFolder, then on
// PATH; only programs are taken.
Target ResolveProgram(const std::string& name, const std::string& firstFolder);

// The absolute, normalised path of a name in a folder (empty: the current one).
std::string InFolder(const std::string& folder, const std::string& name);

// A URI with a scheme of two letters or more; "C:" stays a path.
bool IsUri(const std::string& text);

// An executable file (for this user) that is an ELF file or a "#!" script.
bool IsRunnableFile(const std::string& path);

}  // namespace vesk::shell::detail
