// Positioned reads and writes and self-closing descriptors over the seam.
#include "storage/file_io.h"

#include <sys/types.h>

#include <cerrno>

#include "console/os/files.h"
#include "console/os/runtime.h"

namespace {

// Repeats a positioned pread or pwrite until count bytes have moved; a call
// that moves nothing ends it with endCode.
template <typename Byte, typename Transfer>
IoStatus transferAll(Transfer transfer, int fd, Byte* buffer, std::size_t count,
                     std::uint64_t offset, int endCode) {
  for (std::size_t done = 0; done < count;) {
    const ssize_t moved =
        transfer(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
    if (moved < 0 && errno == EINTR) continue;
    if (moved < 0) return lastCallStatus();
    if (moved == 0) return IoStatus{endCode};
    done += static_cast<std::size_t>(moved);
  }
  return kIoOk;
}

}  // namespace

IoStatus lastCallStatus() { return ioStatusFromErrno(errno); }

IoStatus readAt(int fd, std::uint8_t* buffer, std::size_t count, std::uint64_t offset) {
  return transferAll(systemCalls.pread, fd, buffer, count, offset, kIoShortRead);
}

IoStatus writeAt(int fd, const std::uint8_t* buffer, std::size_t count, std::uint64_t offset) {
  return transferAll(systemCalls.pwrite, fd, buffer, count, offset, kIoShortWrite);
}

Descriptor::~Descriptor() { reset(-1); }

void Descriptor::reset(int fd) {
  if (fd_ >= 0) systemCalls.close(fd_);
  fd_ = fd;
}

IoStatus Descriptor::close() {
  const int fd = fd_;
  fd_ = -1;
  return systemCalls.close(fd) == 0 ? kIoOk : lastCallStatus();
}
