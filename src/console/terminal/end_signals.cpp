// The handlers of the signals that end a session, and their self-pipe.
#include "console/terminal/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/console.h"

namespace {

constexpr int kEndSignals[] = {SIGHUP, SIGTERM, SIGINT};

volatile std::sig_atomic_t caught = 0;
// Read and write end of the wake pipe; written before the handlers exist.
int wakeRead = -1;
int wakeWrite = -1;

// Only async-signal-safe steps: a store and a write that never blocks.
void onEndSignal(int signalNumber) {
  const int savedErrno = errno;
  if (caught == 0) caught = signalNumber;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(wakeWrite, &byte, 1);
  errno = savedErrno;
}

void closeWakePipe() {
  if (wakeRead >= 0) close(wakeRead);
  if (wakeWrite >= 0) close(wakeWrite);
  wakeRead = wakeWrite = -1;
}

}  // namespace

void catchEndSignals() {
  caught = 0;
  if (wakeRead < 0) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
      wakeRead = ends[0];
      wakeWrite = ends[1];
    }
  }
  struct sigaction action {};
  action.sa_handler = onEndSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const int signalNumber : kEndSignals) sigaddset(&action.sa_mask, signalNumber);
  for (const int signalNumber : kEndSignals) sigaction(signalNumber, &action, nullptr);
}

void releaseEndSignals() {
  for (const int signalNumber : kEndSignals) std::signal(signalNumber, SIG_DFL);
  closeWakePipe();
}

int caughtEndSignal() { return caught; }

int endSignalWakeFd() { return wakeRead; }

void drainEndSignalWake() {
  char bytes[64];
  while (wakeRead >= 0 && read(wakeRead, bytes, sizeof bytes) > 0) {
  }
}

int endBySignal(int signalNumber) {
  std::signal(signalNumber, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signalNumber);
  return kSignalExitBase + signalNumber;
}
