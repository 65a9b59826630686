#include "platform/registry/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace registry::detail {
namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr std::int64_t kApplicationId = 0x5645534B;  // "VESK"

constexpr const char* kSchema = R"sql(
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
INSERT INTO keys(parent, name, fold) VALUES (1, 'Software', 'software');
PRAGMA application_id = 1447383883;
PRAGMA user_version = 1;
)sql";

// Creates the missing folders of `dir` with `mode`.
bool MakeFolders(const std::filesystem::path& dir, mode_t mode) {
  std::error_code error;
  if (std::filesystem::is_directory(dir, error)) return true;
  if (dir.has_parent_path() && dir.parent_path() != dir && !MakeFolders(dir.parent_path(), mode))
    return false;
  return mkdir(dir.c_str(), mode) == 0 || errno == EEXIST;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Reads one integer pragma; -1 when it cannot be read.
std::int64_t PragmaInt(sqlite3* db, const char* sql, int* result) {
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

bool QuickCheckPasses(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  bool ok = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW &&
            std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok") == 0;
  sqlite3_finalize(stmt);
  return ok;
}

}  // namespace

Statement::~Statement() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

Statement& Statement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::BindBlob(int index, const std::uint8_t* data, std::uint32_t size) {
  static const std::uint8_t kEmpty = 0;
  sqlite3_bind_blob(stmt_, index, size ? data : &kEmpty, static_cast<int>(size), SQLITE_TRANSIENT);
  return *this;
}

int Statement::Step() { return sqlite3_step(stmt_); }

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

const std::uint8_t* Statement::BlobData(int column) const {
  return static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
}

std::uint32_t Statement::BlobSize(int column) const {
  return static_cast<std::uint32_t>(sqlite3_column_bytes(stmt_, column));
}

std::unique_ptr<Store> Store::Open(const std::string& path, bool perUser) {
  std::unique_ptr<Store> store(new Store);
  store->path_ = path;
  const mode_t folderMode = perUser ? 0700 : 0755;
  const mode_t fileMode = perUser ? 0600 : 0644;

  // Create the file ourselves so that it gets its mode from the start;
  // SQLite gives its WAL and shared-memory files the same mode.
  bool canCreate = MakeFolders(std::filesystem::path(path).parent_path(), folderMode);
  if (canCreate) {
    int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, fileMode);
    if (fd >= 0) {
      close(fd);
    } else if (errno != EEXIST) {
      canCreate = false;
    }
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    // Nothing to read and no right to create: an empty tree that refuses writes,
    // as a machine-wide tree looks to a user without rights on it.
    store->readOnly_ = true;
    if (sqlite3_open(":memory:", &store->db_) != SQLITE_OK || !Exec(store->db_, kSchema))
      store->openError_ = kRegistryIoFailed;
    return store;
  }

  int result = sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READWRITE, nullptr);
  if (result != SQLITE_OK) {
    sqlite3_close(store->db_);
    store->db_ = nullptr;
    result = sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READONLY, nullptr);
    store->readOnly_ = true;
  }
  if (result != SQLITE_OK) {
    store->openError_ = result == SQLITE_CANTOPEN || result == SQLITE_PERM ? kAccessDenied : kRegistryCorrupt;
    return store;
  }
  if (sqlite3_db_readonly(store->db_, "main") == 1) store->readOnly_ = true;
  sqlite3_busy_timeout(store->db_, kBusyTimeoutMs);
  store->openError_ = store->Initialise(perUser);
  return store;
}

Code Store::Initialise(bool perUser) {
  // Never write to a file before it is known to be ours or empty.
  int result = SQLITE_OK;
  const std::int64_t pages = PragmaInt(db_, "PRAGMA page_count", &result);
  if (result != SQLITE_OK) return result == SQLITE_BUSY ? kBusy : kRegistryCorrupt;
  if (pages > 0) {
    if (!QuickCheckPasses(db_)) return kRegistryCorrupt;
    if (PragmaInt(db_, "PRAGMA application_id", &result) != kApplicationId) return kRegistryCorrupt;
  }
  if (readOnly_) {
    if (pages > 0) return kSuccess;
    // An empty file we may not write: show an empty tree.
    sqlite3_close(db_);
    db_ = nullptr;
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK || !Exec(db_, kSchema)) return kRegistryIoFailed;
    return kSuccess;
  }
  if (perUser) {
    if (!Exec(db_, "PRAGMA journal_mode=WAL") || !Exec(db_, "PRAGMA synchronous=NORMAL"))
      return Translate(sqlite3_errcode(db_));
  } else {
    // Every user reads the machine-wide tree, most without the right to
    // write its folder, which a WAL file needs even for reading; it is
    // written seldom. A file left in WAL mode by an older build changes
    // over once no other process has it open.
    Exec(db_, "PRAGMA journal_mode=DELETE");
    if (!Exec(db_, "PRAGMA synchronous=FULL")) return Translate(sqlite3_errcode(db_));
  }
  if (pages > 0) return kSuccess;

  // Another process may be creating the same file: decide inside the lock.
  if (!Exec(db_, "BEGIN IMMEDIATE")) return Translate(sqlite3_errcode(db_));
  const std::int64_t tables =
      PragmaInt(db_, "SELECT count(*) FROM sqlite_master WHERE name = 'keys'", &result);
  if (result == SQLITE_OK && tables == 0 && !Exec(db_, kSchema)) result = sqlite3_errcode(db_);
  if (result != SQLITE_OK) {
    Exec(db_, "ROLLBACK");
    return Translate(result);
  }
  return Exec(db_, "COMMIT") ? kSuccess : Translate(sqlite3_errcode(db_));
}

Store::~Store() {
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  if (db_) sqlite3_close(db_);
}

Statement Store::Prepare(const char* sql) {
  auto found = statements_.find(sql);
  if (found == statements_.end()) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    found = statements_.emplace(sql, stmt).first;
  }
  return Statement(found->second);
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
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return kRegistryCorrupt;
    default:
      return kRegistryIoFailed;
  }
}

Code Store::BeginWrite() {
  if (readOnly_) return kAccessDenied;
  // The outermost level takes the write lock at once; inner levels (single
  // calls inside a WriteBatch) are savepoints, so a failed call leaves the
  // batch as it was before that call.
  const char* sql = writeDepth_ == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT inner_write";
  if (!Exec(db_, sql)) return Translate(sqlite3_errcode(db_));
  ++writeDepth_;
  return kSuccess;
}

Code Store::EndWrite(bool commit) {
  --writeDepth_;
  if (writeDepth_ > 0) {
    if (!commit) Exec(db_, "ROLLBACK TO inner_write");
    Exec(db_, "RELEASE inner_write");
    return kSuccess;
  }
  if (commit && Exec(db_, "COMMIT")) return kSuccess;
  const Code code = commit ? Translate(sqlite3_errcode(db_)) : kSuccess;
  Exec(db_, "ROLLBACK");
  return code;
}

}  // namespace registry::detail
