// Helpers shared by the roster tests: byte columns of screen rows, whole
// record bytes, records that differ in every field, and running the loop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/record.h"
#include "support/session.h"

// Shift-JIS bytes of a UTF-8 text.
std::string sjis(std::string_view utf8);

// Byte columns from to to (1-based, inclusive) of a screen row.
std::string columns(const ScriptedSession& session, int screenRow, int from, int to);

// The list window's row (1 to 21) is screen row + 2.
constexpr int screenRowOf(int windowRow) { return windowRow + 2; }

// The 69 file bytes of a record, section A then section B.
std::string recordBytes(const CharacterRecord& record);

// A record in use whose every byte, the uninterpreted ones too, depends on
// seed, so that a record moved whole can be told from its neighbours.
CharacterRecord seededRecord(int seed);

// Side filled with seededRecord(1000 * side + i) for the first inUse
// records, empty records after them; firstEmpty and pageCount follow.
void fillSeeded(int side, int recordCount, int inUse);

// Types keys and runs the main loop until it returns. The loop acts on the
// code byte of a key without a character alone, so most scripts give such a
// key as its code byte (kKeyDown, kKeyRollDown) and only some as the whole
// key (codeKey).
void runLoop(ScriptedSession& session, std::string_view keys);

// The in-memory backend that also remembers the message line each time the
// screen is shown (whenever the program waits: for a key, or in a pause),
// and holds keys typed later: they are not waiting when the loop polls, but
// arrive when the program blocks for a key, as the answer to the offer to
// save does.
class WatchingBackend : public MemoryBackend {
 public:
  std::vector<std::string> shownMessages;  // columns 1 to 69 of the message line
  std::string typedLater;
  void present(const VirtualScreen& screen) override;
  std::uint8_t nextKeyByte() override;
};

// Pads a message with blanks to column 69, as it stands on the line.
std::string asShown(const std::string& sjisText);

struct WatchedRun {
  ScriptedSession session;
  WatchingBackend screen;
  WatchedRun();
  // Runs the loop on keys; typedLater answers the offer to save, if any.
  void run(std::string_view keys, std::string_view typedLater = "");
  // How many waits showed this message on the message line.
  int timesShown(const std::string& sjisText) const;
};
