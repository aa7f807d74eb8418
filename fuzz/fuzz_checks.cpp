// Invariant checks shared by the fuzz entries.
#include "fuzz_checks.h"

#include <dirent.h>

#include <algorithm>
#include <cstdint>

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

void checkScreen(const VirtualScreen& screen) {
  if (screen.cursorColumn < screen.windowLeft || screen.cursorColumn > screen.windowRight)
    invariantBroken("cursor column outside the window");
  if (screen.cursorLine < screen.windowTop || screen.cursorLine > screen.windowBottom)
    invariantBroken("cursor row outside the window");
  for (int row = 0; row < kScreenRows; ++row) {
    const auto& cells = screen.cells[static_cast<std::size_t>(row)];
    for (std::size_t column = 0; column < cells.size(); ++column) {
      const bool leadHere = cells[column].kind == CellKind::Lead;
      const bool trailNext = column + 1 < cells.size() && cells[column + 1].kind == CellKind::Trail;
      const bool trailHere = cells[column].kind == CellKind::Trail;
      const bool leadBefore = column > 0 && cells[column - 1].kind == CellKind::Lead;
      if (leadHere != trailNext || (trailHere && !leadBefore))
        invariantBroken("half a double-byte character on screen row " + std::to_string(row + 1) +
                        ", column " + std::to_string(column + 1));
    }
  }
}

namespace {

bool isAllZero(const CharacterRecord& record) {
  const std::string bytes = recordBytes(record);
  return std::all_of(bytes.begin(), bytes.end(), [](char b) { return b == 0; });
}

bool sideLoaded(int side) { return side == 1 || dataState.hasSecondFile; }

}  // namespace

void checkRecordsOutsideTable() {
  for (int i = 0; i <= kMaxRecordCount; ++i) {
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
