// One store file of the key tree: the SQLite connection, its layout and the
// few statements the registry calls run. Internal to the registry layer.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/registry/registry.h"

namespace vesk::registry::detail {

inline constexpr std::int64_t kRootKeyId = 1;

// A prepared statement borrowed from the store's cache; reset on release. A
// statement that could not be prepared binds nothing and answers every Step
// with the preparation's error.
class Statement {
 public:
  Statement(sqlite3_stmt* stmt, int prepareResult) : stmt_(stmt), prepareResult_(prepareResult) {}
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
  int prepareResult_;
};

class Store {
 public:
  // Opens the file, or makes it as `missing` says; never writes to a file
  // that is not a key tree of this layout. The per-user tree keeps a
  // write-ahead log, so the bar and VeskMove read while the other writes;
  // the machine-wide one a rollback journal, which every user who may read
  // the file can read without writing anything beside it.
  // A folder of our own that is open wider than the file's kind allows is
  // narrowed; a folder the user named is left as it is. A per-user file or
  // folder that another user owns is refused: its commands would run as ours.
  static std::unique_ptr<Store> Open(const std::string& path, bool perUser, bool ownFolder, MissingStore missing,
                                     int busyWaitMs);
  ~Store();

  // Non-zero when the file could not be opened as a key tree; every call on
  // the root then fails with this code.
  Code openError() const { return openError_; }
  bool readOnly() const { return readOnly_; }
  // How long a call waits for another process's write lock before kBusy.
  void SetBusyWait(int milliseconds);

  Statement Prepare(const char* sql);
  std::int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
  int Changes() const { return sqlite3_changes(db_); }
  // Turns an SQLite result into the platform's code.
  Code Translate(int sqliteResult) const;

  // Write transactions take the write lock at once; inner levels are
  // savepoints, so a failed call in a batch leaves the batch as it was.
  Code BeginWrite();
  Code EndWrite(bool commit);
  // A read transaction spans the reads until the last read level ends. A
  // write in it ends it first and begins a new one after, so that a write
  // that returned 0 is always on the disk.
  Code BeginRead();
  void EndRead();

 private:
  Store() = default;
  Code Initialise(bool perUser, MissingStore missing);
  // Nothing in the file yet: no tables, no application id, no layout version.
  bool IsBlank();
  static int WaitWhileBusy(void* self, int attempt);
  Code CheckLayout();
  Code OpenInMemory(MissingStore missing);
  void SetJournal(bool perUser);

  sqlite3* db_ = nullptr;
  Code openError_ = kSuccess;
  bool readOnly_ = false;
  int writeDepth_ = 0;
  int readDepth_ = 0;
  int busyWaitMs_ = kDefaultBusyWaitMs;
  std::chrono::steady_clock::time_point busySince_;
  std::map<std::string_view, sqlite3_stmt*> statements_;
};

}  // namespace vesk::registry::detail
