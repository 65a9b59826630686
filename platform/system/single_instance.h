// One running copy per program name, held by an flock on a file in the
// user's runtime folder. The kernel drops the lock when the holder ends in
// any way, so a crashed copy leaves nothing stale behind.
#pragma once

#include <string>
#include <string_view>

namespace vesk::system {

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

// "<programName>.lock" in the user's runtime folder (glib::UserRuntimeFolder).
// Empty for a name that is not a plain file name, or without such a folder.
std::string SingleInstanceLockPath(std::string_view programName);

// Tries once, without waiting. The lock lasts as long as the returned object.
// Whatever else stands at the lock's path (a link, a folder, another user's
// file) is put aside for a lock file of our own, so that it cannot let two
// copies run; when no lock file can be had, the status is Unavailable.
SingleInstanceLock AcquireSingleInstance(std::string_view programName);

}  // namespace vesk::system
