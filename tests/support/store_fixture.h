// Store files made or changed behind the registry's back, as another program,
// an older version or damage leaves them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct sqlite3;

namespace testsupport {

// Runs SQL on the file with its own connection; fails the test on an error.
void RunSql(const std::filesystem::path& file, const std::string& sql);
// The first column of the first row of a query, -1 when there is none.
std::int64_t QuerySql(const std::filesystem::path& file, const std::string& sql);

// The file's bytes, empty when it does not exist.
std::string FileBytes(const std::filesystem::path& file);

// Another program holding the store's write lock for as long as the object
// lives: a connection of its own inside an open write transaction.
class WriteLockHolder {
 public:
  explicit WriteLockHolder(const std::filesystem::path& file);
  ~WriteLockHolder();
  WriteLockHolder(const WriteLockHolder&) = delete;
  WriteLockHolder& operator=(const WriteLockHolder&) = delete;

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace testsupport
