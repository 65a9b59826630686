// The key tree and the text format meet here: export a key with everything
// under it, import a parsed file in one transaction per root, and show one
// value the way the tool prints it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/registry/registry.h"
#include "tools/vesk-reg/key_path.h"
#include "tools/vesk-reg/regfile.h"

namespace vesk::regfile {

// Owns an opened key; a root is borrowed and never closed.
class KeyHandle {
 public:
  KeyHandle() = default;
  explicit KeyHandle(registry::Handle handle) : handle_(handle) {}
  ~KeyHandle();
  KeyHandle(KeyHandle&& other) noexcept : handle_(other.handle_) { other.handle_ = registry::kNoHandle; }
  KeyHandle& operator=(KeyHandle&& other) noexcept;
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;
  registry::Handle get() const { return handle_; }

 private:
  registry::Handle handle_ = registry::kNoHandle;
};

registry::Code OpenPath(const KeyPath& key, registry::Access access, KeyHandle* result);
registry::Code CreatePath(const KeyPath& key, KeyHandle* result);

// The stored value as the text format models it: texts without their NUL,
// four-byte dwords as numbers, anything else as raw bytes.
ValueLine FromStored(const registry::Value& value);

struct TreeFailure {
  std::string message;  // what went wrong, for the tool's message
};

// Appends the key, then each subkey depth-first, in the store's order, with
// every name spelled as stored. Refuses with kInvalidParameter, appending
// nothing, a tree holding what an import would refuse (names or texts
// stored before the store checked them).
registry::Code ExportKey(const KeyPath& key, File* out, TreeFailure* failure);

struct ImportFailure {
  int line = 0;  // the file line being applied, 0 when committing
  std::string message;
};

// Applies the whole file or, when a root's transaction fails, nothing to
// that root. `[-key]` of a missing key and `"name"=-` of a missing value are
// no errors.
registry::Code ImportFile(const File& file, ImportFailure* failure);

// One line of `query` output: name (or "(Default)"), type, data; texts with
// "\", line breaks, tabs and other control characters escaped so that each
// value stays on its line, dwords in decimal, other data as hex bytes.
std::string QueryLine(const registry::Value& value);

// A stored name or path for a message: bytes that are not UTF-8 as \xNN.
std::string Printable(std::string_view text);

// Why the store refuses a value of this name and data, or nothing.
std::optional<std::string> ValueProblem(std::string_view name, std::uint32_t type, const std::uint8_t* data,
                                        std::size_t size);

// An English phrase for a return code, for messages; `writing` tells a
// refused change from a refused read.
std::string DescribeCode(registry::Code code, bool writing = false);
// Why the store file at `storePath` refused access, as far as the file and
// its folder tell: a file of another user, a file that may not be read, or a
// folder where the shared-memory file that every read needs cannot be made.
std::string DescribeAccessDenied(const std::string& storePath, bool writing);
// Why the store refuses a name, path or value, as a phrase.
std::string DescribeRefusal(registry::Refusal refusal);

}  // namespace vesk::regfile
