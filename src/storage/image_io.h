// Reading a disk image: an open image file, and byte ranges of it, read with
// a few large positioned reads through the system-call table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A run of bytes of the image file.
struct ImageRange {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  bool operator==(const ImageRange&) const = default;
};

// Appends a range, joined to the last one when it continues it.
void appendRange(std::vector<ImageRange>& ranges, ImageRange range);

// An image file open for reading; closed when it goes.
class ImageHandle {
 public:
  // Opens the file read only; throws ImageError when it cannot.
  explicit ImageHandle(const std::string& path);
  ~ImageHandle();
  ImageHandle(const ImageHandle&) = delete;
  ImageHandle& operator=(const ImageHandle&) = delete;

  const std::string& path() const { return path_; }
  std::uint64_t size() const { return size_; }
  // Reads count bytes at offset; throws ImageError when they lie past the
  // end or the read fails.
  void read(std::uint64_t offset, void* buffer, std::size_t count) const;
  std::vector<std::uint8_t> read(std::uint64_t offset, std::size_t count) const;

 private:
  std::string path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// Little-endian values from a byte buffer.
inline std::uint32_t le16(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8);
}
inline std::uint32_t le32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}
