// The console operations on one global console: screen output, key waits,
// the pause and the STOP key, all through the installed backend.
#include "console/console.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "console/line_input.h"
#include "console/os/runtime.h"

namespace {

struct ConsoleState {
  ScreenBackend* backend = nullptr;
  VirtualScreen screen;
  // Set by every change to the screen, cleared when the backend is shown it.
  bool changed = true;
  // A key byte taken from the backend by waitForKey, not yet read.
  std::optional<std::uint8_t> heldKey;
};

ConsoleState console;

// Ends the program once the STOP key was seen; called at every screen write
// and after every wait. The backend keeps this a flag, so it costs little.
void checkStopKey() {
  ScreenBackend& backend = currentBackend();
  if (!backend.stopKeyPressed()) return;
  backend.discardKeys();
  console.heldKey.reset();
  throw ProgramHalt{kStopKeyExitCode, "^C\r\n"};
}

// Shows the screen before a wait, and only when it changed since last shown.
void presentIfChanged() {
  if (!console.changed) return;
  currentBackend().present(console.screen);
  console.changed = false;
}

VirtualScreen& changedScreen() {
  console.changed = true;
  return console.screen;
}

}  // namespace

void startConsole(ScreenBackend& backend) {
  console = ConsoleState{};
  console.backend = &backend;
  resetLineInput();
}

ScreenBackend& currentBackend() {
  if (console.backend == nullptr) throw std::logic_error("console used before startConsole");
  return *console.backend;
}

const VirtualScreen& consoleScreen() { return console.screen; }

void restoreScreen(const VirtualScreen& saved) { changedScreen() = saved; }

void setWindow(int left, int top, int right, int bottom) {
  changedScreen().setWindow(left, top, right, bottom);
}

void clearWindow() {
  checkStopKey();
  changedScreen().clearWindow();
}

void moveCursor(int column, int row) { changedScreen().moveCursor(column, row); }

void writeText(std::string_view sjisBytes) {
  checkStopKey();
  changedScreen().writeBytes(sjisBytes);
}

void writeChar(char byte) {
  checkStopKey();
  changedScreen().writeByte(static_cast<std::uint8_t>(byte));
}

void writeNumber(std::int64_t value) { writeText(std::to_string(value)); }

void newLine() { writeText("\r\n"); }

int cursorColumnInWindow() { return console.screen.windowColumn(); }

int cursorRowInWindow() { return console.screen.windowRow(); }

bool keyAvailable() {
  presentIfChanged();
  const bool waiting = console.heldKey.has_value() || currentBackend().keyWaiting();
  checkStopKey();
  return waiting;
}

std::uint8_t readKey() {
  presentIfChanged();
  checkStopKey();
  if (console.heldKey) {
    const std::uint8_t key = *console.heldKey;
    console.heldKey.reset();
    return key;
  }
  const std::uint8_t key = currentBackend().nextKeyByte();
  checkStopKey();
  return key;
}

void waitForKey() {
  presentIfChanged();
  checkStopKey();
  if (console.heldKey) return;
  // The backend can only wait by handing over the byte; it is kept here for
  // the next readKey.
  const std::uint8_t key = currentBackend().nextKeyByte();
  checkStopKey();
  console.heldKey = key;
}

void pauseMs(int milliseconds) {
  presentIfChanged();
  currentBackend().sleepMs(milliseconds);
  checkStopKey();
}

void writeFastConsole(char byte) {
  checkStopKey();
  currentBackend().fastConsoleOutput(std::string_view(&byte, 1));
}
