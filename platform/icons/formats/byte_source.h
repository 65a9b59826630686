// Bytes of a file read on demand with pread, or of bytes in memory, in
// bounded pieces. A file is never mapped: one that another program cuts
// short while it is open gives failed reads, not a fault.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vesk::icons {

using Bytes = std::span<const std::uint8_t>;

// The most bytes read at once; larger pieces are refused.
inline constexpr std::uint64_t kLargestRead = 16u << 20;

class ByteSource {
 public:
  // A regular file, opened for reading; nullopt when it cannot be.
  static std::optional<ByteSource> OpenFile(const std::string& path);
  // Bytes that outlive the source.
  static ByteSource OfBytes(Bytes bytes);

  ByteSource(ByteSource&& other) noexcept;
  ByteSource& operator=(ByteSource&& other) noexcept;
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;
  ~ByteSource();

  // The size when the file was opened.
  std::uint64_t size() const { return size_; }

  // Exactly length bytes from offset; nullopt when they are not all there
  // (any more) or length is past kLargestRead.
  std::optional<std::vector<std::uint8_t>> Read(std::uint64_t offset, std::uint64_t length) const;

  // Up to length bytes from offset, fewer at the end: the head of a file.
  std::optional<std::vector<std::uint8_t>> ReadUpTo(std::uint64_t offset, std::uint64_t length) const;

 private:
  ByteSource(int fd, std::uint64_t size, Bytes bytes) : fd_(fd), size_(size), bytes_(bytes) {}

  int fd_ = -1;  // -1 for bytes in memory
  std::uint64_t size_ = 0;
  Bytes bytes_;
};

}  // namespace vesk::icons
