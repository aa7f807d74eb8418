// Invariant checks shared by the fuzz entries.
#include "fuzz_checks.h"

#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "data/data_state.h"
#include "data/layout.h"
#include "support/session.h"

void invariantBroken(const std::string& what) { throw InvariantBroken(what); }

int openDescriptors() {
  DIR* directory = opendir("/proc/self/fd");
  if (directory == nullptr) return -1;
  int count = 0;
  while (readdir(directory) != nullptr) ++count;
  closedir(directory);
  return count;
}

bool sameBytes(const void* one, const void* other, std::size_t size) {
  return std::memcmp(one, other, size) == 0;
}

void checkScreen(const VirtualScreen& screen, const ScreenCells* passedBefore) {
  if (screen.cursorColumn < screen.windowLeft || screen.cursorColumn > screen.windowRight)
    invariantBroken("cursor column outside the window");
  if (screen.cursorLine < screen.windowTop || screen.cursorLine > screen.windowBottom)
    invariantBroken("cursor row outside the window");
  // A screen that changed beside the grid alone (the highlight after a
  // cursor move, the title) passes as a whole.
  if (passedBefore != nullptr && sameBytes(*passedBefore, screen.cells)) return;
  for (std::size_t row = 0; row < screen.cells.size(); ++row) {
    if (passedBefore != nullptr && sameBytes((*passedBefore)[row], screen.cells[row])) continue;
    // A cell is a trail cell exactly when the cell before it is a lead cell,
    // and the last cell of a row is no lead cell.
    bool trailDue = false;
    std::size_t good = 0;  // cells that keep the rule, from the left
    for (const Cell& cell : screen.cells[row]) {
      if ((cell.kind == CellKind::Trail) != trailDue) break;
      trailDue = cell.kind == CellKind::Lead;
      ++good;
    }
    if (good < screen.cells[row].size() || trailDue)
      invariantBroken("half a double-byte character on screen row " + std::to_string(row + 1) +
                      ", column " + std::to_string(std::min(good + 1, screen.cells[row].size())));
  }
}

namespace {

// The reset leaves every byte of the table zero, so a record that still
// is needs no encoding; any other is judged by its fields.
bool isAllZero(const CharacterRecord& record) {
  static const CharacterRecord zero{};
  if (sameBytes(record, zero)) return true;
  std::uint8_t bytes[kSectionAPartSize + kSectionBPartSize];
  encodeSectionA(record, bytes);
  encodeSectionB(record, bytes + kSectionAPartSize);
  return std::all_of(std::begin(bytes), std::end(bytes), [](std::uint8_t b) { return b == 0; });
}

bool sideLoaded(int side) { return side == 1 || dataState.hasSecondFile; }

}  // namespace

void checkRecordsOutsideTable() {
  // The rows past the table hold no record of any side: when all their
  // bytes are zero, as they are unless a stray write hit them, they need no
  // look record by record.
  const int firstUnused = dataState.recordCount + 1;
  static const CharacterRecord zeroRows[kMaxRecordCount + 1][3]{};
  const std::size_t unusedBytes =
      sizeof zeroRows[0] * static_cast<std::size_t>(kMaxRecordCount + 1 - firstUnused);
  const int last = sameBytes(dataState.records[firstUnused], zeroRows, unusedBytes)
                       ? firstUnused - 1
                       : kMaxRecordCount;
  for (int i = 0; i <= last; ++i) {
    for (int side = 0; side <= 2; ++side) {
      const bool inTable = side > 0 && sideLoaded(side) && i >= 1 && i <= dataState.recordCount;
      if (!inTable && !isAllZero(dataState.records[i][side]))
        invariantBroken("record " + std::to_string(i) + " of side " + std::to_string(side) +
                        " lies outside the table but was written");
    }
  }
}

LoaderSelection loaderSelectionOf(std::uint8_t selector) {
  const int mode = selector % 11;
  return LoaderSelection{mode > 0, mode > 0 ? mode - 1 : 0, (selector / 11) % 2 + 1,
                         (selector / 22) % 2 == 0};
}

std::string loaderFileBytes(const LoaderSelection& selection, const std::uint8_t* data,
                            std::size_t size) {
  std::string file;
  if (selection.saveMode && selection.withBytesInFront)
    file.assign(saveSlotLayout(selection.slot).sectionA, '\x5A');
  file.append(reinterpret_cast<const char*>(data + 1), size - 1);
  return file;
}
