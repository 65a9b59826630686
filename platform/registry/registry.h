// The key tree: a small registry API with the platform's handles, roots,
// access rights and return codes, stored in one SQLite file per root.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::registry {

using Handle = std::uintptr_t;
using Code = std::int32_t;  // 0 for success, otherwise a system error code

inline constexpr Handle kNoHandle = 0;
inline constexpr Handle HKEY_CURRENT_USER = 0x80000001;
inline constexpr Handle HKEY_LOCAL_MACHINE = 0x80000002;

// Return codes, with the platform's numbers.
inline constexpr Code kSuccess = 0;
inline constexpr Code kFileNotFound = 2;
inline constexpr Code kAccessDenied = 5;
inline constexpr Code kInvalidHandle = 6;
inline constexpr Code kInvalidParameter = 87;
inline constexpr Code kMoreData = 234;
inline constexpr Code kNoMoreItems = 259;
inline constexpr Code kInvalidData = 13;
inline constexpr Code kDiskFull = 112;
inline constexpr Code kBusy = 170;  // another process held the store too long
inline constexpr Code kRegistryIoFailed = 1016;
inline constexpr Code kKeyDeleted = 1018;
// The store file is not a key tree of this layout (corrupt, truncated,
// another program's file, another layout version); it is never written.
inline constexpr Code kRegistryCorrupt = 1015;

// Value types.
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_DWORD = 4;

// Dispositions reported by CreateKey.
inline constexpr std::uint32_t REG_CREATED_NEW_KEY = 1;
inline constexpr std::uint32_t REG_OPENED_EXISTING_KEY = 2;

enum class Access { Read, AllAccess };

// Limits of the tree; a name, path or value beyond them, and a name or text
// that is not UTF-8, gets kInvalidParameter.
inline constexpr int kMaxKeyDepth = 512;                  // levels below a root
inline constexpr std::size_t kMaxNameLength = 255;        // characters of a key or value name
inline constexpr std::uint32_t kMaxValueSize = 1 << 20;   // bytes of a value's data

// Why the store refuses a name, key path or value, so that tools can say it.
enum class Refusal { None, NotUtf8, NameTooLong, TooDeep, ValueTooLarge };
Refusal CheckName(std::string_view name);
Refusal CheckKeyPath(std::string_view path);  // a path below a root
Refusal CheckValue(std::uint32_t type, const std::uint8_t* data, std::uint32_t size);

// What a root whose store file does not exist yet looks like. Set before the
// first call; the default is the programs' way.
enum class MissingStore {
  CreateWithDefaults,  // the file is made, holding the platform's Software key
  CreateEmpty,         // the file is made, holding nothing but its root (a restore)
  ShowEmpty,           // nothing is made: an empty tree that refuses writes (reading)
};
void SetMissingStore(MissingStore missing);

// How long a call waits for another process that holds the store's write
// lock before it fails with kBusy. A program with a window keeps this short,
// so that a busy store fails one user action at once instead of freezing the
// window; a command-line tool may wait longer.
inline constexpr int kDefaultBusyWaitMs = 5000;
inline constexpr int kInteractiveBusyWaitMs = 1000;
void SetBusyWait(int milliseconds);

// Key paths are relative to `parent` and use "\" between components.
// Names compare case-insensitively; a key or value keeps its first spelling.
// Every call may come from any thread; a batch holds the others off.
Code CreateKey(Handle parent, std::string_view subKey, Access access, Handle* result,
               std::uint32_t* disposition = nullptr);
// On failure *result is set to kNoHandle.
Code OpenKey(Handle parent, std::string_view subKey, Access access, Handle* result);
Code CloseKey(Handle key);

// Reads a value into the caller's buffer of *size bytes. With data null, only
// the type and the size are reported. A buffer that is too small gets
// kMoreData, stays untouched and *size tells the size needed. A REG_SZ stored
// without its NUL gets one added when the buffer has room; *size stays the
// stored size. The stored type is never checked against the caller's wish.
Code QueryValue(Handle key, std::string_view name, std::uint32_t* type, std::uint8_t* data,
                std::uint32_t* size);
Code SetValue(Handle key, std::string_view name, std::uint32_t type, const std::uint8_t* data,
              std::uint32_t size);

// The key's path below its root, every name in its stored spelling.
Code QueryKeyPath(Handle key, std::string* path);

// Deletes the key and everything under it (for the tool and tests).
Code DeleteKey(Handle parent, std::string_view subKey);
Code DeleteValue(Handle key, std::string_view name);

// Enumeration in tree order (the order in which names were first created).
// Returns kNoMoreItems past the last one.
Code EnumKey(Handle key, std::uint32_t index, std::string* name);
struct Value {
  std::string name;
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
};
Code EnumValue(Handle key, std::uint32_t index, Value* value);
// Reads a value whole, with the spelling its name was stored in.
Code GetValue(Handle key, std::string_view name, Value* value);

// One key of a subtree: its depth below the key read (0 for that key
// itself), its stored name (empty for that key) and its values.
struct TreeKey {
  int depth = 0;
  std::string name;
  std::vector<Value> values;
};
// The key and the keys under it down to `maxDepth` levels, depth-first in
// tree order, read in one transaction.
Code ReadTree(Handle key, int maxDepth, std::vector<TreeKey>* keys);

// Convenience forms over SetValue / QueryValue.
Code SetText(Handle key, std::string_view name, std::string_view text);  // text + NUL
Code SetNumber(Handle key, std::string_view name, std::int32_t number);  // 4 bytes LE

// Groups every write to the store of `key` (a root or any key under it) into
// one transaction: all of them land, or none when the batch is dropped
// without Commit(). A call that fails inside the batch leaves it as it was.
// Other threads wait until the batch ends. Nested in another batch, it
// lands with the outer one. A batch whose status() is not 0 never began:
// its caller writes nothing, so that the action fails as a whole at once.
class WriteBatch {
 public:
  explicit WriteBatch(Handle key);
  ~WriteBatch();
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;
  Code status() const { return status_; }  // the code of beginning the batch
  Code Commit();

 private:
  std::unique_lock<std::recursive_mutex> lock_;
  Handle root_;
  Code status_;
  bool open_;
};

// Runs `work` (returning a Code) as one transaction on the store of `key`:
// when the transaction cannot begin, nothing runs and its code is returned;
// when `work` fails, nothing it wrote lands and its code is returned;
// otherwise the code of the commit.
template <typename Work>
Code Transact(Handle key, Work&& work) {
  WriteBatch batch(key);
  if (const Code begun = batch.status()) return begun;
  if (const Code code = work()) return code;
  return batch.Commit();
}

// Runs every read of the store of `key` in one transaction until it ends,
// so that a load sees one state of the tree and pays for one lock. Other
// threads wait until it ends. A write made inside it lands at once, as
// anywhere: the reads before it and those after it are two transactions.
class ReadBatch {
 public:
  explicit ReadBatch(Handle key);
  ~ReadBatch();
  ReadBatch(const ReadBatch&) = delete;
  ReadBatch& operator=(const ReadBatch&) = delete;
  Code status() const { return status_; }

 private:
  std::unique_lock<std::recursive_mutex> lock_;
  Handle root_;
  Code status_;
};

// Where the two store files live, for messages and the tool.
std::string StorePath(Handle root);

// Forgets every open handle and closes the store files, as at process end.
// For tests that point VESK_REGISTRY_DIR elsewhere between cases.
void ResetForTesting();
// How many threads are waiting for another's call or batch to end.
int ThreadsWaitingForTesting();

}  // namespace vesk::registry
