// Helpers shared by the roster tests.
#include "roster_test_support.h"

#include "console/console.h"
#include "console/sjis.h"
#include "data/data_state.h"
#include "roster/roster.h"

std::string sjis(std::string_view utf8) { return toSjis(utf8); }

std::string columns(const ScriptedSession& session, int screenRow, int from, int to) {
  return session.rowBytes(screenRow).substr(static_cast<std::size_t>(from - 1),
                                            static_cast<std::size_t>(to - from + 1));
}

std::string recordBytes(const CharacterRecord& record) {
  std::uint8_t bytes[kSectionAPartSize + kSectionBPartSize];
  encodeSectionA(record, bytes);
  encodeSectionB(record, bytes + kSectionAPartSize);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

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
  fillSide(side, recordCount, inUse);
  for (int i = 1; i <= inUse; ++i) dataState.records[i][side] = seededRecord(1000 * side + i);
}

void runLoop(ScriptedSession& session, std::string_view keys) {
  session.keys.type(keys);
  rosterLoop();
}

void WatchingBackend::present(const VirtualScreen& screen) {
  shownMessages.push_back(screen.rowBytes(screenRowOf(21)).substr(0, 69));
  MemoryBackend::present(screen);
}

std::uint8_t WatchingBackend::nextKeyByte() {
  if (keysLeft() == 0 && !typedLater.empty()) {
    const auto key = static_cast<std::uint8_t>(typedLater.front());
    typedLater.erase(0, 1);
    return key;
  }
  return MemoryBackend::nextKeyByte();
}

std::string asShown(const std::string& sjisText) {
  std::string line = sjisText;
  line.resize(69, ' ');
  return line;
}

WatchedRun::WatchedRun() { startConsole(screen); }

void WatchedRun::run(std::string_view keys, std::string_view typedLater) {
  screen.type(keys);
  screen.typedLater = typedLater;
  rosterLoop();
}

int WatchedRun::timesShown(const std::string& sjisText) const {
  int times = 0;
  for (const std::string& message : screen.shownMessages)
    times += message == asShown(sjisText) ? 1 : 0;
  return times;
}
