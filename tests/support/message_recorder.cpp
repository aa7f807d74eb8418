// The message-line recorder and the layout of a message on its row.
#include "support/message_recorder.h"

#include "console/console.h"
#include "console/virtual_screen.h"
#include "page/save_prompt.h"

// Copies the row before passing the screen on, so the message is kept as it stood at this showing.
void MessageRecorder::present(const VirtualScreen& screen) {
  shownMessages.push_back(screen.rowBytes(kMessageScreenRow));
  MemoryBackend::present(screen);
}

void MessageRecorder::sleepMs(int milliseconds) {
  heldMessages.push_back(consoleScreen().rowBytes(kMessageScreenRow));
  heldStatusRows.push_back(consoleScreen().statusRow);
  MemoryBackend::sleepMs(milliseconds);
}

std::uint8_t MessageRecorder::nextKeyByte() {
  // Later keys are handed out only when the scripted ones are used up: with "a" scripted and "yn"
  // later, the program reads a, y, n.
  if (keysLeft() == 0 && !typedLater.empty()) {
    const auto key = static_cast<std::uint8_t>(typedLater.front());
    typedLater.erase(0, 1);
    return key;
  }
  return MemoryBackend::nextKeyByte();
}

std::string saveAnsweringYes(MessageRecorder& screen) {
  screen.type("y");
  moveCursor(1, kMessageLine);
  savePrompt();
  // The last pause is the one wanted; the prompt must have paused at least once, since back()
  // needs an entry.
  return screen.heldMessages.back().substr(0, kMessageColumns);
}

std::string rowOf(std::string_view sjisText, int column) {
  std::string row(kScreenColumns, ' ');
  // Column 5 is offset 4. As many blanks go as bytes come in, so the row keeps its length while
  // the text fits.
  row.replace(static_cast<std::size_t>(column - 1), sjisText.size(), sjisText);
  return row;
}

std::string asShown(std::string_view sjisText) {
  return rowOf(sjisText).substr(0, kMessageColumns);
}
