// Helpers shared by the roster tests.
#include "roster_test_support.h"

#include "console/console.h"
#include "data/data_state.h"
#include "data/file_state.h"
#include "roster/loop.h"

// The bytes run from 1 to 251, so none is 0: seed 1001 starts with 7007 % 251 + 1 = 231. Seeds 251
// apart give the same record, closer ones differ.
CharacterRecord seededRecord(int seed) {
  std::uint8_t bytes[kSectionAPartSize + kSectionBPartSize];
  for (int i = 0; i < static_cast<int>(sizeof bytes); ++i)
    bytes[i] = static_cast<std::uint8_t>((seed * 7 + i * 13) % 251 + 1);
  CharacterRecord record{};
  decodeSectionA(bytes, record);
  decodeSectionB(bytes + kSectionAPartSize, record);
  record.nameKanji[0] = 'A';  // printable and not 0: the record is in use
  return record;
}

void fillSeeded(int side, int recordCount, int inUse) {
  // Comes first, because it writes the records that the seeded ones then replace.
  fillSide(side, recordCount, inUse);
  for (int i = 1; i <= inUse; ++i) dataState.records[i][side] = seededRecord(1000 * side + i);
  // Encoded after the seeding, so that the content noted is that of the seeded records.
  noteSideOnFile(side, encodeSide(side), false);
}

void runLoop(ScriptedSession& session, std::string_view keys) {
  session.keys.type(keys);
  rosterLoop();
}

// Replaces the console of session, which is constructed earlier.
WatchedRun::WatchedRun() { startConsole(screen); }

void WatchedRun::run(std::string_view keys, std::string_view typedLater) {
  screen.type(keys);
  screen.typedLater = typedLater;
  rosterLoop();
}

int WatchedRun::timesShown(const std::string& sjisText) const {
  int times = 0;
  // Cut to the message columns, since the page indicator shares the line.
  for (const std::string& message : screen.shownMessages)
    times += message.substr(0, kMessageColumns) == asShown(sjisText) ? 1 : 0;
  return times;
}
