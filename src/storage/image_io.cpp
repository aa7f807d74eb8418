// The open image file and its positioned reads.
#include "storage/image_io.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "console/os/files.h"
#include "console/os/io_status.h"
#include "console/os/runtime.h"
#include "storage/image_error.h"

namespace {

// Keeps an image file open and reads byte ranges of it through systemCalls, turning failed calls
// into ImageError with a code and text. The constructor takes the size once, and every read is
// checked against that size_ before it touches the file.
[[noreturn]] void systemFailure(const std::string& what, int error) {
  throw ImageError(ioCodeFromErrno(error), what + ": " + std::strerror(error));
}

}  // namespace

void appendRange(std::vector<ImageRange>& ranges, ImageRange range) {
  if (range.length == 0) return;
  // Joins only in order: {32, 1024} followed by {1056, 1024} becomes {32, 2048}, which saves a
  // read.
  if (!ranges.empty() && ranges.back().offset + ranges.back().length == range.offset) {
    ranges.back().length += range.length;
    return;
  }
  ranges.push_back(range);
}

ImageHandle::ImageHandle(const std::string& path) : path_(path) {
  fd_ = systemCalls.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd_ < 0) systemFailure("cannot open the image", errno);
  struct stat info {};
  if (systemCalls.fstat(fd_, &info) != 0) {
    // errno is saved because close may change it. The close is needed here since a constructor
    // that throws never runs its destructor.
    const int error = errno;
    systemCalls.close(fd_);
    fd_ = -1;
    systemFailure("cannot read the image's size", error);
  }
  size_ = static_cast<std::uint64_t>(info.st_size);
}

ImageHandle::~ImageHandle() {
  if (fd_ >= 0) systemCalls.close(fd_);
}

void ImageHandle::read(std::uint64_t offset, void* buffer, std::size_t count) const {
  // The first test keeps size_ - offset from wrapping below zero.
  if (offset > size_ || count > size_ - offset)
    throw ImageError(kIoShortRead,
                     "bytes " + std::to_string(offset) + " to " + std::to_string(offset + count) +
                         " lie past the end of the image (" + std::to_string(size_) + " bytes)");
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got =
        systemCalls.pread(fd_, bytes + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      systemFailure("cannot read the image at byte " + std::to_string(offset + done), errno);
    // The range fitted size_, so no more bytes means that the file has shrunk; without this exit
    // the loop would never end.
    if (got == 0)
      throw ImageError(kIoShortRead, "the image ended at byte " + std::to_string(offset + done) +
                                         " while it was read (was it changed?)");
    done += static_cast<std::size_t>(got);
  }
}

std::vector<std::uint8_t> ImageHandle::read(std::uint64_t offset, std::size_t count) const {
  std::vector<std::uint8_t> bytes(count);
  read(offset, bytes.data(), count);
  return bytes;
}
