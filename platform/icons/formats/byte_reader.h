// Little-endian reads from bytes that came from outside. A read that does
// not lie wholly inside the bytes yields 0 and marks the reader failed, so a
// parser reads a whole structure and then checks once before trusting it.
#pragma once

#include <cstdint>
#include <span>

namespace vesk::icons {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool Has(std::uint64_t offset, std::uint64_t length) const {
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }

  std::uint8_t U8(std::uint64_t offset) {
    if (!Has(offset, 1)) return Fail();
    return bytes_[offset];
  }

  std::uint16_t U16(std::uint64_t offset) {
    if (!Has(offset, 2)) return Fail();
    return static_cast<std::uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
  }

  std::uint32_t U32(std::uint64_t offset) {
    if (!Has(offset, 4)) return Fail();
    return static_cast<std::uint32_t>(bytes_[offset]) |
           (static_cast<std::uint32_t>(bytes_[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes_[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes_[offset + 3]) << 24);
  }

  // The bytes [offset, offset + length); empty and failed when outside.
  std::span<const std::uint8_t> Slice(std::uint64_t offset, std::uint64_t length) {
    if (!Has(offset, length)) {
      Fail();
      return {};
    }
    return bytes_.subspan(offset, length);
  }

  bool failed() const { return failed_; }
  std::uint64_t size() const { return bytes_.size(); }

 private:
  std::uint8_t Fail() {
    failed_ = true;
    return 0;
  }

  std::span<const std::uint8_t> bytes_;
  bool failed_ = false;
};

}  // namespace vesk::icons
