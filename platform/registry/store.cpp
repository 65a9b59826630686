#include "platform/registry/store.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace vesk::registry::detail {
namespace {

constexpr std::int64_t kApplicationId = 0x5645534B;  // "VESK"
constexpr std::int64_t kLayoutVersion = 1;

constexpr const char* kLayout = R"sql(
CREATE TABLE keys(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent INTEGER NOT NULL,
  name TEXT NOT NULL,
  fold TEXT NOT NULL);
CREATE UNIQUE INDEX keys_by_name ON keys(parent, fold);
CREATE TABLE vals(
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  key INTEGER NOT NULL,
  name TEXT NOT NULL,
  fold TEXT NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL);
CREATE UNIQUE INDEX vals_by_name ON vals(key, fold);
INSERT INTO keys(id, parent, name, fold) VALUES (1, 0, '', '');
PRAGMA application_id = 1447383883;
PRAGMA user_version = 1;
)sql";

// What a new tree holds besides its root, as the platform's tree does.
constexpr const char* kDefaults = "INSERT INTO keys(parent, name, fold) VALUES (1, 'Software', 'software');";

// Statements that prepare only on this layout: its tables, their columns,
// and the unique indexes that the writes rely on. Prepared, never run.
constexpr const char* kLayoutProbes[] = {
    "SELECT id, parent, name, fold FROM keys",
    "SELECT seq, key, name, fold, type, data FROM vals",
    "INSERT INTO keys(parent, name, fold) VALUES (0, '', '') ON CONFLICT(parent, fold) DO NOTHING",
    "INSERT INTO vals(key, name, fold, type, data) VALUES (0, '', '', 0, x'') ON CONFLICT(key, fold) DO NOTHING",
};

// Free pages after a write that make the file worth rewriting (1 MiB).
constexpr std::int64_t kVacuumPages = 256;

// The log is checkpointed into the file every 100 pages and cut back to
// this size after, so closing never has much to copy.
constexpr const char* kWalPragmas =
    "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 100; PRAGMA journal_size_limit = 524288;";

// Makes the folder and any missing one above it with `mode`; with
// `narrow`, an existing one of ours that is open wider is narrowed to it.
bool MakeFolder(const std::string& dir, mode_t mode, bool narrow) {
  if (g_mkdir_with_parents(dir.c_str(), static_cast<int>(mode)) != 0) return false;
  struct stat info {};
  if (narrow && stat(dir.c_str(), &info) == 0 && info.st_uid == geteuid() && (info.st_mode & 0777 & ~mode) != 0)
    chmod(dir.c_str(), (info.st_mode & 07000) | (info.st_mode & mode & 0777));
  return true;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Reads one integer pragma or query; -1 when it cannot be read.
std::int64_t QueryInt(sqlite3* db, const char* sql, int* result) {
  sqlite3_stmt* stmt = nullptr;
  *result = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  std::int64_t value = -1;
  if (*result == SQLITE_OK) {
    *result = sqlite3_step(stmt);
    if (*result == SQLITE_ROW) {
      value = sqlite3_column_int64(stmt, 0);
      *result = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return value;
}

}  // namespace

Statement::~Statement() {
  if (!stmt_) return;
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

Statement& Statement::Bind(int index, std::int64_t value) {
  if (stmt_) sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::BindBlob(int index, const std::uint8_t* data, std::uint32_t size) {
  static const std::uint8_t kEmpty = 0;
  if (stmt_) sqlite3_bind_blob(stmt_, index, size ? data : &kEmpty, static_cast<int>(size), SQLITE_TRANSIENT);
  return *this;
}

int Statement::Step() { return stmt_ ? sqlite3_step(stmt_) : prepareResult_; }

std::int64_t Statement::Int(int column) const { return stmt_ ? sqlite3_column_int64(stmt_, column) : 0; }

std::string Statement::Text(int column) const {
  const auto* text = stmt_ ? reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)) : nullptr;
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

const std::uint8_t* Statement::BlobData(int column) const {
  return stmt_ ? static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column)) : nullptr;
}

std::uint32_t Statement::BlobSize(int column) const {
  return stmt_ ? static_cast<std::uint32_t>(sqlite3_column_bytes(stmt_, column)) : 0;
}

namespace {

// True when `path` exists and another user owns it.
bool OwnedByAnother(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && info.st_uid != geteuid();
}

}  // namespace

std::unique_ptr<Store> Store::Open(const std::string& path, bool perUser, bool ownFolder, MissingStore missing,
                                   int busyWaitMs) {
  std::unique_ptr<Store> store(new Store);
  const mode_t fileMode = perUser ? 0600 : 0644;
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (perUser && (OwnedByAnother(folder) || OwnedByAnother(path))) {
    store->openError_ = kAccessDenied;
    return store;
  }

  // Make the file ourselves so that it has its mode from the start, whatever
  // the umask; SQLite gives its journal files the same mode.
  if (missing != MissingStore::ShowEmpty && MakeFolder(folder, perUser ? 0700 : 0755, ownFolder)) {
    const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, fileMode);
    if (fd >= 0) {
      fchmod(fd, fileMode);
      close(fd);
    }
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) {
      store->openError_ = kAccessDenied;
      return store;
    }
    // Nothing to read and nothing made: an empty tree that refuses writes,
    // as a machine-wide tree looks to a user without rights on it.
    store->readOnly_ = true;
    store->openError_ = store->OpenInMemory(missing);
    return store;
  }

  int result = sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READWRITE, nullptr);
  if (result != SQLITE_OK) {
    sqlite3_close(store->db_);
    store->db_ = nullptr;
    result = sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READONLY, nullptr);
  }
  if (result != SQLITE_OK) {
    store->openError_ = store->Translate(result);
    return store;
  }
  store->readOnly_ = sqlite3_db_readonly(store->db_, "main") == 1;
  store->SetBusyWait(busyWaitMs);
  store->openError_ = store->Initialise(perUser, missing);
  return store;
}

void Store::SetBusyWait(int milliseconds) {
  busyWaitMs_ = milliseconds;
  if (db_) sqlite3_busy_handler(db_, &Store::WaitWhileBusy, this);
}

// SQLite's own waiting sleeps ever longer, up to 100 ms at a time, and so
// misses the short gaps between the transactions of a process that writes
// one after another: such a writer held every other off. Looking again
// every millisecond takes the lock in the first gap.
int Store::WaitWhileBusy(void* self, int attempt) {
  auto& store = *static_cast<Store*>(self);
  const auto now = std::chrono::steady_clock::now();
  if (attempt == 0) store.busySince_ = now;
  if (now - store.busySince_ >= std::chrono::milliseconds(store.busyWaitMs_)) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return 1;
}

bool Store::IsBlank() {
  int result = SQLITE_OK;
  return QueryInt(db_, "SELECT count(*) FROM sqlite_master", &result) == 0 &&
         QueryInt(db_, "PRAGMA application_id", &result) == 0 && QueryInt(db_, "PRAGMA user_version", &result) == 0;
}

Code Store::Initialise(bool perUser, MissingStore missing) {
  // Never write to a file before it is known to be ours or blank. A creation
  // cut short (a kill, a power cut) leaves a blank database: it is made anew.
  // A file with anything in it that is not our layout stays refused.
  int result = SQLITE_OK;
  QueryInt(db_, "PRAGMA page_count", &result);
  if (result != SQLITE_OK) return Translate(result);
  const bool blank = IsBlank();
  if (!blank) {
    if (Code layout = CheckLayout()) return layout;
  }
  if (readOnly_) return blank ? OpenInMemory(missing) : kSuccess;

  SetJournal(perUser);
  if (!blank) return kSuccess;
  // Another process may be making the same file: decide inside the lock.
  if (!Exec(db_, "BEGIN IMMEDIATE")) return Translate(sqlite3_errcode(db_));
  if (!IsBlank()) {
    Exec(db_, "ROLLBACK");
    return CheckLayout();
  }
  if (!Exec(db_, kLayout) || (missing == MissingStore::CreateWithDefaults && !Exec(db_, kDefaults))) {
    result = sqlite3_errcode(db_);
    Exec(db_, "ROLLBACK");
    return Translate(result);
  }
  return Exec(db_, "COMMIT") ? kSuccess : Translate(sqlite3_errcode(db_));
}

Code Store::CheckLayout() {
  sqlite3_stmt* check = nullptr;
  int result = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (result == SQLITE_OK) result = sqlite3_step(check);
  const bool intact = result == SQLITE_ROW &&
                      std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
  sqlite3_finalize(check);
  if (result != SQLITE_ROW && Translate(result) != kSuccess) return Translate(result);
  if (!intact) return kRegistryCorrupt;

  if (QueryInt(db_, "PRAGMA application_id", &result) != kApplicationId) return kRegistryCorrupt;
  if (QueryInt(db_, "PRAGMA user_version", &result) != kLayoutVersion) return kRegistryCorrupt;
  for (const char* probe : kLayoutProbes) {
    sqlite3_stmt* stmt = nullptr;
    result = sqlite3_prepare_v2(db_, probe, -1, &stmt, nullptr);
    sqlite3_finalize(stmt);
    if (result != SQLITE_OK) return kRegistryCorrupt;
  }
  return kSuccess;
}

Code Store::OpenInMemory(MissingStore missing) {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  readOnly_ = true;
  if (sqlite3_open(":memory:", &db_) != SQLITE_OK || !Exec(db_, kLayout)) return kRegistryIoFailed;
  if (missing == MissingStore::CreateWithDefaults && !Exec(db_, kDefaults)) return kRegistryIoFailed;
  return kSuccess;
}

void Store::SetJournal(bool perUser) {
  // A write that returned 0 is on the disk.
  Exec(db_, "PRAGMA synchronous = FULL;");
  // A busy file keeps its mode until the next open; both modes are safe.
  Exec(db_, perUser ? kWalPragmas : "PRAGMA journal_mode = DELETE;");
}

Store::~Store() {
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  if (db_) sqlite3_close(db_);
}

Statement Store::Prepare(const char* sql) {
  if (auto found = statements_.find(sql); found != statements_.end()) return Statement(found->second, SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  const int result = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (result != SQLITE_OK || !stmt) {
    // Never cached: the next call tries again.
    sqlite3_finalize(stmt);
    return Statement(nullptr, result != SQLITE_OK ? result : SQLITE_ERROR);
  }
  statements_.emplace(sql, stmt);
  return Statement(stmt, SQLITE_OK);
}

Code Store::Translate(int sqliteResult) const {
  switch (sqliteResult & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return kSuccess;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
      return kAccessDenied;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kBusy;
    case SQLITE_FULL:
      return kDiskFull;
    // Our statements are fixed; one that fails to compile meets another layout.
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return kRegistryCorrupt;
    default:
      return kRegistryIoFailed;
  }
}

Code Store::BeginWrite() {
  if (readOnly_) return kAccessDenied;
  if (writeDepth_ > 0) {
    if (!Exec(db_, "SAVEPOINT nested")) return Translate(sqlite3_errcode(db_));
    ++writeDepth_;
    return kSuccess;
  }
  if (readDepth_ > 0) Exec(db_, "COMMIT");
  if (!Exec(db_, "BEGIN IMMEDIATE")) {
    const Code code = Translate(sqlite3_errcode(db_));
    if (readDepth_ > 0) Exec(db_, "BEGIN");
    return code;
  }
  ++writeDepth_;
  return kSuccess;
}

Code Store::EndWrite(bool commit) {
  if (--writeDepth_ > 0) {
    if (!commit) Exec(db_, "ROLLBACK TO nested");
    Exec(db_, "RELEASE nested");
    return kSuccess;
  }
  Code code = kSuccess;
  if (commit && !Exec(db_, "COMMIT")) code = Translate(sqlite3_errcode(db_));
  if (!commit || code) Exec(db_, "ROLLBACK");
  int result = SQLITE_OK;
  if (readDepth_ > 0) {
    Exec(db_, "BEGIN");
  } else if (commit && !code && QueryInt(db_, "PRAGMA freelist_count", &result) >= kVacuumPages) {
    // A large delete gives its space back; if the file is busy, a later one will.
    Exec(db_, "VACUUM");
  }
  return code;
}

Code Store::BeginRead() {
  if (readDepth_ == 0 && writeDepth_ == 0 && !Exec(db_, "BEGIN")) return Translate(sqlite3_errcode(db_));
  ++readDepth_;
  return kSuccess;
}

void Store::EndRead() {
  if (--readDepth_ == 0 && writeDepth_ == 0 && !Exec(db_, "COMMIT")) Exec(db_, "ROLLBACK");
}

}  // namespace vesk::registry::detail
