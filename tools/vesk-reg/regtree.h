// The key tree and the text format meet here: export a key with everything
// under it, import a parsed file in one transaction per root, and read one
// value the way the tool shows it.
#pragma once

#include <string>
#include <string_view>

#include "platform/registry/registry.h"
#include "tools/vesk-reg/key_path.h"
#include "tools/vesk-reg/regfile.h"

namespace regfile {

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

// Whether the root's store file exists. Reading commands treat a missing
// file as an empty tree rather than creating it.
bool StoreExists(Root root);

registry::Code OpenPath(const KeyPath& key, registry::Access access, KeyHandle* result);
registry::Code CreatePath(const KeyPath& key, KeyHandle* result);

// The stored value as the text format models it: texts without their NUL,
// four-byte dwords as numbers, anything else as raw bytes.
ValueLine FromStored(const registry::Value& value);
// Reads one value by name, with its stored spelling; kFileNotFound when
// there is none.
registry::Code ReadValue(registry::Handle key, std::string_view name, registry::Value* value);

// The key's path with the stored spelling of each name, so an export shows
// the tree as it is and not as the user typed it.
KeyPath StoredSpelling(const KeyPath& key);

// Appends the key, then each subkey depth-first, in the store's order.
registry::Code ExportKey(const KeyPath& key, File* out);

struct ImportFailure {
  int line = 0;  // the file line being applied, 0 when committing
  std::string message;
};

// Applies the whole file or, when a root's transaction fails, nothing to
// that root. `[-key]` of a missing key and `"name"=-` of a missing value are
// no errors.
registry::Code ImportFile(const File& file, ImportFailure* failure);

// One line of `query` output: name (or "(Default)"), type, data; texts as
// stored, dwords in decimal, other types as hex bytes.
std::string QueryLine(const registry::Value& value);

// An English phrase for a return code, for messages.
std::string DescribeCode(registry::Code code);

}  // namespace regfile
