// The fixture of the editor tests: a side of five records in use, the list
// window painted as the main loop leaves it, and the cursor on record 3.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/memory_backend.h"
#include "data/record.h"
#include "support/session.h"

constexpr int kCursorRecord = 3;
constexpr int kMessageScreenRow = 23;

// Keeps what the message line showed during each pause.
class MessageCapture : public MemoryBackend {
 public:
  void sleepMs(int milliseconds) override;
  std::vector<std::string> heldMessages;  // screen row 23 as Shift-JIS bytes
};

struct EditorSession {
  explicit EditorSession(int inUse = 5, int recordCount = 100);

  // Types keys and runs the item menu once, as the E key does; returns the
  // key the menu ended with.
  std::uint8_t runMenu(std::string_view typed);
  // Runs the menu on keys that leave it waiting for one more key; the screen
  // then shows what the user sees at that moment.
  void runMenuUntilItWaits(std::string_view typed);

  CharacterRecord& underCursor();
  std::string rowBytes(int screenRow) const { return session.rowBytes(screenRow); }
  // The file bytes of every record of side 1, to show that nothing else changed.
  std::string sideBytes() const;

  ScriptedSession session;
  MessageCapture keys;
};

// Shift-JIS bytes of a UTF-8 text.
std::string sjis(std::string_view utf8);
// A text on a screen row of blanks from column 1, as the row's 80 bytes.
std::string rowOf(std::string_view sjisText, int column = 1);
// The screen row of entry k's first line.
constexpr int firstLineRow(int entry) { return 2 * entry + 1; }
