#include "platform/system/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/glib/user_folders.h"

namespace vesk::system {

namespace {

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

std::string SingleInstanceLockPath(std::string_view programName) {
  if (!IsPlainFileName(programName)) return {};
  const std::string folder = glib::UserRuntimeFolder();
  if (folder.empty()) return {};
  return folder + (folder.back() == '/' ? "" : "/") + std::string(programName) + ".lock";
}

namespace {

// A lock file of our own at `path`, or -1 with errno set. The folder is the
// user's own, so anything else found there can only be a leftover or a
// plant: it is removed and the file made anew.
int OpenLockFile(const std::string& path) {
  // The lock must not be inherited by the programs we start, or it would
  // outlive us.
  constexpr int kFlags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = ::open(path.c_str(), kFlags | O_CREAT, 0600);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) return fd;
    const int err = fd >= 0 ? EPERM : errno;
    if (fd >= 0) ::close(fd);
    if (err != ELOOP && err != EPERM && err != EISDIR && err != ENXIO) {
      errno = err;
      return -1;
    }
    if (::unlink(path.c_str()) != 0 && ::rmdir(path.c_str()) != 0 && errno != ENOENT) return -1;
  }
  errno = EPERM;
  return -1;
}

}  // namespace

SingleInstanceLock AcquireSingleInstance(std::string_view programName) {
  SingleInstanceLock lock;
  lock.path_ = SingleInstanceLockPath(programName);
  if (lock.path_.empty()) {
    lock.error_ = IsPlainFileName(programName) ? ENOENT : EINVAL;
    return lock;
  }
  const int fd = OpenLockFile(lock.path_);
  if (fd < 0) {
    lock.error_ = errno;
    return lock;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      lock.status_ = SingleInstanceLock::Status::HeldByAnother;
    } else {
      lock.error_ = err;
    }
    return lock;
  }
  lock.fd_ = fd;
  lock.status_ = SingleInstanceLock::Status::Acquired;
  return lock;
}

SingleInstanceLock::~SingleInstanceLock() { Release(); }

SingleInstanceLock::SingleInstanceLock(SingleInstanceLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      status_(std::exchange(other.status_, Status::Unavailable)),
      error_(std::exchange(other.error_, 0)),
      path_(std::move(other.path_)) {}

SingleInstanceLock& SingleInstanceLock::operator=(SingleInstanceLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    status_ = std::exchange(other.status_, Status::Unavailable);
    error_ = std::exchange(other.error_, 0);
    path_ = std::move(other.path_);
  }
  return *this;
}

void SingleInstanceLock::Release() {
  if (fd_ >= 0) {
    // Closing the only descriptor drops the flock; the file stays so that
    // every copy locks the same inode.
    ::close(fd_);
    fd_ = -1;
    status_ = Status::Unavailable;
  }
}

}  // namespace vesk::system
