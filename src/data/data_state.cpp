// The global record tables and file settings.
#include "data/data_state.h"

#include <memory>

DataState dataState;

// Made anew where it lies: an assignment would build the record tables'
// 80 KB on the stack first and copy them.
void resetDataState() {
  std::destroy_at(&dataState);
  std::construct_at(&dataState);
}

int entriesInUse(int side) {
  const int firstEmpty = dataState.firstEmpty[side];
  return firstEmpty == 0 ? 0 : firstEmpty - 1;
}

std::uint8_t computePageCount(int side) {
  const std::uint16_t usedPlusOne = dataState.firstEmpty[side];
  // 16-bit arithmetic as the old program did; an unloaded side gives a
  // value that is never used.
  const int pages = static_cast<std::uint16_t>(usedPlusOne - 1) / 10 + 1;
  const int fullPages = dataState.recordCount / 10;
  const int limited = (fullPages > 0 && pages > fullPages) ? fullPages : pages;
  return static_cast<std::uint8_t>(limited);
}

FileLayout currentLayout() {
  return dataState.saveMode ? saveSlotLayout(dataState.saveSlot) : baseLayout();
}

std::vector<int> parentMatches(int side, const CharacterRecord& record) {
  std::vector<int> matches;
  if (record.parentFaceNo == kNoParent && record.parentFaceBank == kNoParent) return matches;
  const int firstEmpty = dataState.firstEmpty[side];
  const int last =
      (firstEmpty == 0 || firstEmpty > dataState.recordCount) ? dataState.recordCount : firstEmpty;
  for (int n = 1; n <= last; ++n) {
    const CharacterRecord& candidate = dataState.records[n][side];
    if (candidate.faceNo == record.parentFaceNo && candidate.faceBank == record.parentFaceBank)
      matches.push_back(n);
  }
  return matches;
}

bool deleteRecord(int side, int number) {
  const int firstEmpty = dataState.firstEmpty[side];
  const int recordCount = dataState.recordCount;
  // A blank entry holds nothing to remove, and lowering firstEmpty there
  // would hide a record in use.
  if (number < 1 || number >= firstEmpty) return false;
  for (int n = number; n < recordCount; ++n)
    dataState.records[n][side] = dataState.records[n + 1][side];
  // A full side would otherwise show its last record twice; emptying the
  // name's first byte is all that marks a record empty.
  if (firstEmpty == recordCount + 1) dataState.records[recordCount][side].nameKanji[0] = 0;
  dataState.firstEmpty[side] = static_cast<std::uint16_t>(firstEmpty - 1);
  return true;
}
