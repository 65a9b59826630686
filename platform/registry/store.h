// One store file of the key tree: the SQLite connection, its schema and the
// few statements the registry calls run. Internal to the registry layer.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/registry/registry.h"

namespace registry::detail {

inline constexpr std::int64_t kRootKeyId = 1;

// A prepared statement borrowed from the store's cache; reset on release.
class Statement {
 public:
  explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, std::string_view text);
  Statement& BindBlob(int index, const std::uint8_t* data, std::uint32_t size);
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step();
  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  const std::uint8_t* BlobData(int column) const;
  std::uint32_t BlobSize(int column) const;

 private:
  sqlite3_stmt* stmt_;
};

class Store {
 public:
  // Opens or creates the file; never rewrites a file that is not a key tree.
  static std::unique_ptr<Store> Open(const std::string& path, bool perUser);
  ~Store();

  // Non-zero when the file could not be opened as a key tree; every call on
  // the root then fails with this code.
  Code openError() const { return openError_; }
  bool readOnly() const { return readOnly_; }
  const std::string& path() const { return path_; }

  Statement Prepare(const char* sql);
  std::int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
  int Changes() const { return sqlite3_changes(db_); }
  // Turns an SQLite result into the platform's code.
  Code Translate(int sqliteResult) const;

  // Write transactions; nested calls join the outer one (a WriteBatch).
  Code BeginWrite();
  Code EndWrite(bool commit);

 private:
  Store() = default;
  Code Initialise(bool perUser);

  sqlite3* db_ = nullptr;
  std::string path_;
  Code openError_ = kSuccess;
  bool readOnly_ = false;
  int writeDepth_ = 0;
  std::map<std::string_view, sqlite3_stmt*> statements_;
};

}  // namespace registry::detail
