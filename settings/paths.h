// Operations on path texts. Both "\" and "/" separate components, so paths
// stored by hand in either style work; the file system is never touched.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

// The part after the last separator; the whole path without one; empty when
// the path ends with a separator.
std::string GetFileName(std::string_view path);
std::string GetFileName(std::string_view path, std::string& fileName);
// Everything before the last separator. A drive root ("C:\") and the POSIX
// root ("/") keep their separator; no separator gives an empty text.
std::string GetFolderName(std::string_view path);
// The file name without its last extension; dots in folder names do not count.
std::string GetBaseName(std::string_view path);
// The folder, a separator unless it ends with one, and the name.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace vesk
