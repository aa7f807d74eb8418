// What the save engine's steps share: positioned reads and writes through
// the system-call seam, and a descriptor that closes itself.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/os/io_status.h"

// The status of the system call that has just failed (errno).
IoStatus lastCallStatus();

// Moves exactly count bytes at offset: an end of file first is 100 (short
// read), a write that takes nothing more 101 (disk full).
IoStatus readAt(int fd, std::uint8_t* buffer, std::size_t count, std::uint64_t offset);
IoStatus writeAt(int fd, const std::uint8_t* buffer, std::size_t count, std::uint64_t offset);

// An open descriptor of the seam, closed when it goes out of scope; that
// close's error is ignored, so a file written must be closed with close().
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor();
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int fd() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }
  // Takes over fd, closing the one held before.
  void reset(int fd);
  // The descriptor is gone afterwards even when closing reports an error.
  IoStatus close();

 private:
  int fd_;
};
