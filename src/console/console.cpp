// The console operations on one global console: screen output, key waits,
// the pause and the STOP key, all through the installed backend.
#include "console/console.h"

#include <deque>
#include <stdexcept>
#include <string>

#include "console/keys.h"
#include "console/line_input.h"
#include "console/os/runtime.h"
#include "console/utf8.h"

namespace {

struct ConsoleState {
  ScreenBackend* backend = nullptr;
  VirtualScreen screen;
  // Set by every change to the screen, cleared when the backend is shown it.
  bool changed = true;
  // Key bytes taken from the backend, not yet read: by waitForKey, or to
  // look behind a 0 for the code of a character the old keyboard cannot
  // type. Each with the character behind that code (else 0).
  struct HeldKey {
    std::uint8_t byte;
    char32_t untypable;
  };
  std::deque<HeldKey> held;
  // The character behind the last byte readTextKey gave.
  char32_t untypable = 0;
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
  console.held.clear();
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

VirtualScreen savedScreen() { return console.screen; }

void restoreScreen(const VirtualScreen& saved) { changedScreen() = saved; }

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

void writeCells(std::string_view fileBytes) {
  checkSessionEnd();
  changedScreen().writeInert(fileBytes);
}

void writeNumber(std::int64_t value) { writeText(std::to_string(value)); }

void newLine() { writeText("\r\n"); }

int cursorColumnInWindow() { return console.screen.windowColumn(); }

int cursorRowInWindow() { return console.screen.windowRow(); }

namespace {

// Takes the backend's next key byte into held, waiting for it.
void holdNextByte() {
  ScreenBackend& backend = currentBackend();
  const std::uint8_t byte = backend.nextKeyByte();
  checkSessionEnd();
  console.held.push_back({byte, backend.untypableCharacter()});
}

// Passes over the characters the old keyboard cannot type at the head of
// what is held, for the readers other than the text prompts: they never
// see one, as if it had not been typed. The backend queues such a key's 0
// and code together, so the code is waiting when its 0 is held.
void dropUntypable() {
  auto& held = console.held;
  while (!held.empty() && held.front().byte == kNoCharacterKey) {
    if (held.size() == 1 && currentBackend().keyWaiting()) holdNextByte();
    if (held.size() < 2 || held[1].untypable == 0) return;
    held.erase(held.begin(), held.begin() + 2);
  }
}

std::uint8_t takeHeld() {
  const std::uint8_t key = console.held.front().byte;
  console.untypable = console.held.front().untypable;
  console.held.pop_front();
  return key;
}

}  // namespace

bool keyAvailable() {
  presentIfChanged();
  for (;;) {
    dropUntypable();
    if (!console.held.empty() || !currentBackend().keyWaiting()) break;
    holdNextByte();
  }
  checkSessionEnd();
  return !console.held.empty();
}

std::uint8_t readKey() {
  presentIfChanged();
  checkSessionEnd();
  for (dropUntypable(); console.held.empty(); dropUntypable()) holdNextByte();
  return takeHeld();
}

std::uint8_t readTextKey() {
  presentIfChanged();
  checkSessionEnd();
  if (console.held.empty()) holdNextByte();
  return takeHeld();
}

char32_t untypableCharacter() { return console.untypable; }

void waitForKey() {
  while (!keyAvailable()) holdNextByte();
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
void changeBesideGrid(Value VirtualScreen::*field, const Value& value) {
  if (console.screen.*field != value) changedScreen().*field = value;
}

}  // namespace

void setHighlight(int screenRow, int firstColumn, int lastColumn) {
  changeBesideGrid(&VirtualScreen::highlight, highlightSpan(screenRow, firstColumn, lastColumn));
}

void clearHighlight() { changeBesideGrid(&VirtualScreen::highlight, Highlight{}); }

namespace {

// The inert form of the text last given, kept: the roster gives the same
// title and status row after most keys.
class InertMemo {
 public:
  const std::string& of(std::string_view utf8) {
    if (!made_ || utf8 != given_) {
      given_.assign(utf8);
      inert_ = inertUtf8(utf8);
      made_ = true;
    }
    return inert_;
  }

 private:
  bool made_ = false;
  std::string given_;
  std::string inert_;
};

InertMemo titleMemo;
InertMemo statusRowMemo;

}  // namespace

void setTerminalTitle(std::string_view utf8) {
  changeBesideGrid(&VirtualScreen::title, titleMemo.of(utf8));
}

void setStatusRow(std::string_view utf8) {
  changeBesideGrid(&VirtualScreen::statusRow, statusRowMemo.of(utf8));
}
