/*
 * Serves byte ranges from a regular file or from memory through one interface, so callers need not
 * know which they have. The descriptor tells the two apart: -1 means bytes in memory, and only a
 * descriptor of 0 or more is read with pread and closed. Ranges are checked against the size taken
 * at opening before a buffer is allocated. No file position is shared, so reads may come in any
 * order.
 */
#include "platform/icons/formats/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace vesk::icons {

std::optional<ByteSource> ByteSource::OpenFile(const std::string& path) {
  // Non-blocking, so that a FIFO put in the file's place cannot hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  // Checked on the open descriptor, not the path, so the answer holds for the very file that is
  // read later.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  return ByteSource(fd, static_cast<std::uint64_t>(info.st_size), {});
}

ByteSource ByteSource::OfBytes(Bytes bytes) { return ByteSource(-1, bytes.size(), bytes); }

// Leaving -1 behind keeps the descriptor with one owner: the moved-from destructor closes nothing.
ByteSource::ByteSource(ByteSource&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), bytes_(other.bytes_) {}

ByteSource& ByteSource::operator=(ByteSource&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    bytes_ = other.bytes_;
  }
  return *this;
}

ByteSource::~ByteSource() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::vector<std::uint8_t>> ByteSource::Read(std::uint64_t offset, std::uint64_t length) const {
  // Testing offset first keeps the subtraction from wrapping: at size 10 and offset 8, a length of
  // 3 is refused because 3 > 2.
  if (length > kLargestRead || offset > size_ || length > size_ - offset) return std::nullopt;
  std::vector<std::uint8_t> out(length);
  if (fd_ < 0) {
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), length, out.begin());
    return out;
  }
  std::uint64_t done = 0;
  while (done < length) {
    // pread may return fewer bytes than asked, so each round continues at offset + done.
    const ssize_t got = ::pread(fd_, out.data() + done, length - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;  // an error, or the file was cut short
    done += static_cast<std::uint64_t>(got);
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> ByteSource::ReadUpTo(std::uint64_t offset, std::uint64_t length) const {
  if (offset > size_) return std::nullopt;
  // An offset equal to the size gives an empty vector, not nullopt.
  return Read(offset, std::min(length, size_ - offset));
}

}  // namespace vesk::icons
