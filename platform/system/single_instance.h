// One running copy per program name, held by an flock on a per-user file.
// The kernel drops the lock when the holder ends in any way, so a crashed
// copy leaves nothing stale behind.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class SingleInstanceLock {
 public:
  enum class Status {
    Acquired,       // this process is the running copy
    HeldByAnother,  // another process holds the lock
    Unavailable,    // the lock file could not be used (see error())
  };

  SingleInstanceLock() = default;
  ~SingleInstanceLock();
  SingleInstanceLock(SingleInstanceLock&& other) noexcept;
  SingleInstanceLock& operator=(SingleInstanceLock&& other) noexcept;
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  Status status() const { return status_; }
  bool acquired() const { return status_ == Status::Acquired; }
  // errno of the failure when status() is Unavailable, else 0.
  int error() const { return error_; }
  const std::string& path() const { return path_; }

  // Gives the lock up before the object ends.
  void Release();

 private:
  friend SingleInstanceLock AcquireSingleInstance(std::string_view programName);
  int fd_ = -1;
  Status status_ = Status::Unavailable;
  int error_ = 0;
  std::string path_;
};

// "$XDG_RUNTIME_DIR/<programName>.lock", or "/tmp/<programName>-<uid>.lock"
// when no usable runtime folder is set. Empty for a name that is not a plain
// file name.
std::string SingleInstanceLockPath(std::string_view programName);

// Tries once, without waiting. The lock lasts as long as the returned object.
SingleInstanceLock AcquireSingleInstance(std::string_view programName);

}  // namespace platform
