// The console operations on one global console: screen output, key waits,
// the pause and the STOP key, all through the installed backend.
#include "console/console.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "console/line_input.h"
#include "console/os/runtime.h"
#include "console/utf8.h"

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

// Ends the program once a signal or the STOP key asked for it; called at
// every screen write and after every wait. The backend keeps both as flags,
// so it costs little.
void checkSessionEnd() {
  ScreenBackend& backend = currentBackend();
  const int signalNumber = backend.endSignal();
  if (signalNumber == 0 && !backend.stopKeyPressed()) return;
  backend.discardKeys();
  console.heldKey.reset();
  if (signalNumber != 0) throw SignalHalt{signalNumber};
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

void setWindow(int left, int top, int right, int bottom) {
  changedScreen().setWindow(left, top, right, bottom);
}

void clearWindow() {
  checkSessionEnd();
  changedScreen().clearWindow();
}

void moveCursor(int column, int row) { changedScreen().moveCursor(column, row); }

void writeText(std::string_view sjisBytes) {
  checkSessionEnd();
  changedScreen().writeBytes(sjisBytes);
}

void writeChar(char byte) {
  checkSessionEnd();
  changedScreen().writeByte(static_cast<std::uint8_t>(byte));
}

void writeNumber(std::int64_t value) { writeText(std::to_string(value)); }

void newLine() { writeText("\r\n"); }

int cursorColumnInWindow() { return console.screen.windowColumn(); }

int cursorRowInWindow() { return console.screen.windowRow(); }

bool keyAvailable() {
  presentIfChanged();
  const bool waiting = console.heldKey.has_value() || currentBackend().keyWaiting();
  checkSessionEnd();
  return waiting;
}

std::uint8_t readKey() {
  presentIfChanged();
  checkSessionEnd();
  if (console.heldKey) {
    const std::uint8_t key = *console.heldKey;
    console.heldKey.reset();
    return key;
  }
  const std::uint8_t key = currentBackend().nextKeyByte();
  checkSessionEnd();
  return key;
}

void waitForKey() {
  presentIfChanged();
  checkSessionEnd();
  if (console.heldKey) return;
  // The backend can only wait by handing over the byte; it is kept here for
  // the next readKey.
  const std::uint8_t key = currentBackend().nextKeyByte();
  checkSessionEnd();
  console.heldKey = key;
}

void pauseMs(int milliseconds) {
  presentIfChanged();
  currentBackend().sleepMs(milliseconds);
  checkSessionEnd();
}

void writeFastConsole(char byte) {
  checkSessionEnd();
  currentBackend().fastConsoleOutput(std::string_view(&byte, 1));
}

namespace {

// Marks the screen changed only when the value does change, so that an
// unchanged title or highlight costs no present.
template <typename Value>
void changeBesideGrid(Value VirtualScreen::*field, Value value) {
  if (console.screen.*field != value) changedScreen().*field = std::move(value);
}

}  // namespace

void setHighlight(int screenRow, int firstColumn, int lastColumn) {
  changeBesideGrid(&VirtualScreen::highlight, highlightSpan(screenRow, firstColumn, lastColumn));
}

void clearHighlight() { changeBesideGrid(&VirtualScreen::highlight, Highlight{}); }

void setTerminalTitle(std::string_view utf8) {
  changeBesideGrid(&VirtualScreen::title, inertUtf8(utf8));
}

void setStatusRow(std::string_view utf8) {
  changeBesideGrid(&VirtualScreen::statusRow, inertUtf8(utf8));
}
