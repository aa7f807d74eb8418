// Restoring the terminal from signal handlers, atexit and std::terminate.
#include "console/terminal/terminal_restore.h"

#include <curses.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>

#include "console/terminal/terminal_type.h"

namespace {

// The signals that end the program at once; SIGHUP, SIGTERM and SIGINT
// end the session by way of main instead (end_signals.h).
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};

// Read by the signal handler: written before it is installed, never after.
struct RestoreState {
  volatile std::sig_atomic_t armed = 0;
  int inputFd = -1;
  int outputFd = -1;
  termios savedTty{};
  bool haveTty = false;
  char resetBytes[512]{};
  std::size_t resetLength = 0;
  // What gives the title back; its length is stored only once the bytes are in place.
  char titleBytes[64]{};
  volatile std::sig_atomic_t titleLength = 0;
};

RestoreState restore;
bool exitHooksInstalled = false;

void appendCapability(const char* name) {
  const char* value = terminfoString(name);
  if (value == nullptr) return;
  const std::size_t length = std::strlen(value);
  if (restore.resetLength + length > sizeof restore.resetBytes) return;
  std::memcpy(restore.resetBytes + restore.resetLength, value, length);
  restore.resetLength += length;
}

// Async-signal-safe, and at most once.
void writeTitleRestore() {
  const auto length = static_cast<std::size_t>(restore.titleLength);
  restore.titleLength = 0;
  if (length == 0) return;
  [[maybe_unused]] const ssize_t written = write(restore.outputFd, restore.titleBytes, length);
}

// Only async-signal-safe calls: the reset strings, the tty settings, then
// the signal again with its default action.
void onFatalSignal(int signalNumber) {
  if (restore.armed) {
    restore.armed = 0;
    [[maybe_unused]] const ssize_t written =
        write(restore.outputFd, restore.resetBytes, restore.resetLength);
    writeTitleRestore();
    if (restore.haveTty) tcsetattr(restore.inputFd, TCSANOW, &restore.savedTty);
  }
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

void endCursesIfArmed() {
  if (!restore.armed) return;
  endwin();
  disarmTerminalRestore();
}

void onTerminate() {
  endCursesIfArmed();
  std::abort();
}

}  // namespace

void keepTtySettings(int inputFd) {
  restore.inputFd = inputFd;
  restore.haveTty = tcgetattr(inputFd, &restore.savedTty) == 0;
}

void armTerminalRestore(int outputFd) {
  restore.outputFd = outputFd;
  restore.resetLength = 0;
  for (const char* name : {"sgr0", "cnorm", "rmcup", "rmkx"}) appendCapability(name);
  if (!exitHooksInstalled) {
    std::atexit(endCursesIfArmed);
    std::set_terminate(onTerminate);
    exitHooksInstalled = true;
  }
  struct sigaction action {};
  action.sa_handler = onFatalSignal;
  sigemptyset(&action.sa_mask);
  for (const int signalNumber : kFatalSignals) sigaction(signalNumber, &action, nullptr);
  restore.armed = 1;
}

void keepTitleRestore(std::string_view bytes) {
  if (bytes.size() > sizeof restore.titleBytes) return;
  restore.titleLength = 0;
  std::memcpy(restore.titleBytes, bytes.data(), bytes.size());
  restore.titleLength = static_cast<std::sig_atomic_t>(bytes.size());
}

void disarmTerminalRestore() {
  writeTitleRestore();
  restore.armed = 0;
  for (const int signalNumber : kFatalSignals) std::signal(signalNumber, SIG_DFL);
}
