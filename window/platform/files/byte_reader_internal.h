#pragma once
// Private to the file readers of the platform (DIB pictures, cursor files): little-endian reads
// from a span of bytes, each checked first with Has() by the caller.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

// Shared between the platform's .cpp files only: not exported from the shared library.
#pragma GCC visibility push(hidden)

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t size() const { return bytes_.size(); }
  // True when `count` bytes from `offset` lie inside the span (overflow-safe).
  bool Has(std::size_t offset, std::size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  std::uint8_t U8(std::size_t offset) const { return bytes_[offset]; }
  std::uint16_t U16(std::size_t offset) const {
    return static_cast<std::uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
  }
  std::uint32_t U32(std::size_t offset) const {
    return static_cast<std::uint32_t>(bytes_[offset]) |
           (static_cast<std::uint32_t>(bytes_[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes_[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes_[offset + 3]) << 24);
  }
  // True when the four bytes at `offset` (which must exist) are `tag`.
  bool Tag(std::size_t offset, const char (&tag)[5]) const {
    return std::memcmp(bytes_.data() + offset, tag, 4) == 0;
  }
  std::span<const std::uint8_t> Sub(std::size_t offset, std::size_t count) const {
    return bytes_.subspan(offset, count);
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

#pragma GCC visibility pop
