// The process's own read and write, noting failures on the terminal's
// descriptors. Both must stay async-signal-safe: the signal handlers write.
#include "console/terminal/terminal_io_watch.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

using ReadFunction = ssize_t (*)(int, void*, size_t);
using WriteFunction = ssize_t (*)(int, const void*, size_t);

volatile std::sig_atomic_t watchedInput = -1;
volatile std::sig_atomic_t watchedOutput = -1;
volatile std::sig_atomic_t writeFailed = 0;
volatile std::sig_atomic_t readFailed = 0;

// The C library's functions behind ours, looked up before main runs, since
// dlsym may not be called from a signal handler.
const ReadFunction systemRead = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
const WriteFunction systemWrite = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));

bool lastingError(ssize_t result) {
  return result < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK;
}

}  // namespace

void watchTerminalIo(int inputFd, int outputFd) {
  watchedInput = inputFd;
  watchedOutput = outputFd;
  writeFailed = 0;
  readFailed = 0;
}

bool takeTerminalWriteFailure() {
  const bool failed = writeFailed != 0;
  writeFailed = 0;
  return failed;
}

bool terminalReadFailed() { return readFailed != 0; }

// glibc's declarations name the parameters with names only the C library
// may use.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  const ssize_t result = systemRead(fd, buffer, count);
  if (fd >= 0 && fd == watchedInput && count > 0 && (result == 0 || lastingError(result)))
    readFailed = 1;
  return result;
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
  const ssize_t result = systemWrite(fd, buffer, count);
  if (fd >= 0 && fd == watchedOutput && count > 0 && (result == 0 || lastingError(result)))
    writeFailed = 1;
  return result;
}
