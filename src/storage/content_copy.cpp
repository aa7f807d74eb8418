// Copying a file's content: a reflink clone, else its data ranges by
// copy_file_range, else by a read/write loop.
#include "storage/content_copy.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "console/os/files.h"
#include "console/os/runtime.h"
#include "storage/file_io.h"

namespace {

// Bytes per copy_file_range call, so that one call never runs for long.
constexpr std::uint64_t kKernelChunk = std::uint64_t{1} << 30;
// The read/write loop's one buffer.
constexpr std::size_t kLoopBuffer = std::size_t{128} * 1024;

// Answers of copy_file_range that mean "not between these two files" (other
// file systems, old kernels, file systems without it), not a fault.
bool kernelCopyRefused(int error) {
  return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP ||
         error == EINVAL;
}

// Answers of lseek that mean the file system cannot tell holes from data.
bool holesUnknown(int error) { return error == EINVAL || error == EOPNOTSUPP || error == ENOTSUP; }

struct DataRange {
  std::uint64_t start = 0;
  std::uint64_t end = 0;  // start == end: no more data
};

// The next run of data at or after at, ending at the next hole or at size.
IoStatus nextDataRange(int source, std::uint64_t at, std::uint64_t size, DataRange& range) {
  range = {at, size};
  const off_t data = systemCalls.lseek(source, static_cast<off_t>(at), SEEK_DATA);
  if (data < 0) {
    if (errno == ENXIO) range.end = at;  // only a hole up to the end
    return errno == ENXIO || holesUnknown(errno) ? kIoOk : lastCallStatus();
  }
  range.start = std::min(static_cast<std::uint64_t>(data), size);
  const off_t hole = systemCalls.lseek(source, data, SEEK_HOLE);
  if (hole < 0) return holesUnknown(errno) ? kIoOk : lastCallStatus();
  range.end = std::clamp(static_cast<std::uint64_t>(hole), range.start, size);
  return kIoOk;
}

// How the data ranges are moved; the kernel copy is given up for the rest
// of the file once it is refused.
struct Mover {
  bool kernelRefused = false;
  std::vector<std::uint8_t> buffer;
};

IoStatus copyByLoop(int source, int destination, DataRange range, Mover& mover) {
  mover.buffer.resize(kLoopBuffer);
  for (std::uint64_t at = range.start; at < range.end;) {
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(kLoopBuffer, range.end - at));
    if (IoStatus status = readAt(source, mover.buffer.data(), count, at); !status.ok())
      return status;
    if (IoStatus status = writeAt(destination, mover.buffer.data(), count, at); !status.ok())
      return status;
    at += count;
  }
  return kIoOk;
}

IoStatus copyRange(int source, int destination, DataRange range, Mover& mover) {
  while (!mover.kernelRefused && range.start < range.end) {
    off64_t in = static_cast<off64_t>(range.start);
    off64_t out = in;
    const std::size_t count =
        static_cast<std::size_t>(std::min(kKernelChunk, range.end - range.start));
    const ssize_t copied = systemCalls.copyFileRange(source, &in, destination, &out, count, 0);
    if (copied < 0) {
      if (errno == EINTR) continue;
      if (!kernelCopyRefused(errno)) return lastCallStatus();
      mover.kernelRefused = true;
      break;
    }
    if (copied == 0) return IoStatus{kIoShortRead};  // the file shrank meanwhile
    range.start += static_cast<std::uint64_t>(copied);
  }
  return range.start < range.end ? copyByLoop(source, destination, range, mover) : kIoOk;
}

}  // namespace

IoStatus copyContent(int source, int destination, std::uint64_t size) {
  // A refused clone changes nothing; a real fault of the disk shows again
  // in the copy that follows.
  if (systemCalls.ficlone(destination, source) == 0) return kIoOk;
  Mover mover;
  DataRange range;
  std::uint64_t copiedTo = 0;
  for (std::uint64_t at = 0; at < size; at = range.end) {
    if (IoStatus status = nextDataRange(source, at, size, range); !status.ok()) return status;
    if (range.start == range.end) break;
    if (IoStatus status = copyRange(source, destination, range, mover); !status.ok()) return status;
    copiedTo = range.end;
  }
  // A hole at the end is made by the size alone.
  if (copiedTo == size) return kIoOk;
  return systemCalls.ftruncate(destination, static_cast<off_t>(size)) == 0 ? kIoOk
                                                                           : lastCallStatus();
}
