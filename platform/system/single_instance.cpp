#include "platform/system/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

std::string SingleInstanceLockPath(std::string_view programName) {
  if (!IsPlainFileName(programName)) return {};
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A relative runtime folder is to be ignored.
  if (runtime && runtime[0] == '/') {
    std::string path(runtime);
    if (path.back() != '/') path += '/';
    path.append(programName);
    path += ".lock";
    return path;
  }
  std::string path = "/tmp/";
  path.append(programName);
  path += '-';
  path += std::to_string(geteuid());
  path += ".lock";
  return path;
}

SingleInstanceLock AcquireSingleInstance(std::string_view programName) {
  SingleInstanceLock lock;
  lock.path_ = SingleInstanceLockPath(programName);
  if (lock.path_.empty()) {
    lock.error_ = EINVAL;
    return lock;
  }
  // The fallback lies in a folder everyone may write to: never follow a link
  // planted there and never use a file that someone else owns. The lock must
  // not be inherited by the programs we start, or it would outlive us.
  int fd = ::open(lock.path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    lock.error_ = errno;
    return lock;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    lock.error_ = errno;
    ::close(fd);
    return lock;
  }
  if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    lock.error_ = EPERM;
    ::close(fd);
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

}  // namespace platform
