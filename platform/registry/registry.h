// The key tree: a small registry API with the platform's handles, roots,
// access rights and return codes, stored in one SQLite file per root.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace registry {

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
// The store file is not a valid key tree (corrupt, truncated, another
// program's file) or cannot be opened at all.
inline constexpr Code kRegistryCorrupt = 1015;

// Value types.
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_DWORD = 4;

// Dispositions reported by CreateKey.
inline constexpr std::uint32_t REG_CREATED_NEW_KEY = 1;
inline constexpr std::uint32_t REG_OPENED_EXISTING_KEY = 2;

enum class Access { Read, AllAccess };

// Key paths are relative to `parent` and use "\" between components.
// Names compare case-insensitively; a key or value keeps its first spelling.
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

// Convenience forms over SetValue / QueryValue.
Code SetText(Handle key, std::string_view name, std::string_view text);  // text + NUL
Code SetNumber(Handle key, std::string_view name, std::int32_t number);  // 4 bytes LE

// Groups every write to the store of `key` (a root or any key under it) into
// one transaction: all of them land, or none when the batch is dropped
// without Commit(). A call that fails inside the batch leaves it as it was.
class WriteBatch {
 public:
  explicit WriteBatch(Handle key);
  ~WriteBatch();
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;
  Code status() const { return status_; }  // the code of beginning the batch
  Code Commit();

 private:
  Handle root_;
  Code status_;
  bool open_;
};

// The form in which names are compared: two names are the same key or value
// when their folded forms are equal.
std::string FoldName(std::string_view name);

// Where the two store files live, for messages and the tool.
std::string StorePath(Handle root);

// Forgets every open handle and closes the store files, as at process end.
// For tests that point VESK_REGISTRY_DIR elsewhere between cases.
void ResetForTesting();

}  // namespace registry
