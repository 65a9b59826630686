// Launching applications through GIO: desktop entries and the desktop's
// default application for a document, folder or URL.
#pragma once

#include <string>
#include <vector>

#include "platform/shell/outcome.h"

namespace vesk::shell::detail {

// Launches the entry's application with the words as its file arguments
// (paths relative to the folder, or URIs). The folder applies when the entry
// names no Path of its own.
Outcome LaunchDesktopEntry(const std::string& path, const std::vector<std::string>& arguments,
                           const std::string& folder);

// Opens a local path or a URI with the default application for its type.
Outcome OpenWithDefaultApplication(const std::string& location, bool isUri, const std::string& folder);

}  // namespace vesk::shell::detail
