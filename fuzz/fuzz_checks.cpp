// Invariant checks shared by the fuzz entries.
#include "fuzz_checks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "data/data_state.h"
#include "support/session.h"

void invariantBroken(const std::string& what) { throw InvariantBroken(what); }

namespace {

using Row = std::array<Cell, kScreenColumns>;

// A cell is a trail cell exactly when the cell before it is a lead cell,
// and the last cell of a row is no lead cell. Written without an early way
// out, so that the compiler checks many cells at a time.
bool keepsPairs(const Row& row) {
  bool broken = row.front().kind == CellKind::Trail || row.back().kind == CellKind::Lead;
  for (std::size_t column = 1; column < row.size(); ++column)
    broken |= (row[column].kind == CellKind::Trail) != (row[column - 1].kind == CellKind::Lead);
  return !broken;
}

// The column of the first cell that breaks the rule.
std::size_t firstBrokenColumn(const Row& row) {
  bool trailDue = false;
  for (std::size_t column = 0; column < row.size(); ++column) {
    if ((row[column].kind == CellKind::Trail) != trailDue) return column + 1;
    trailDue = row[column].kind == CellKind::Lead;
  }
  return row.size();
}

}  // namespace

void checkScreen(const VirtualScreen& screen) {
  if (screen.cursorColumn < screen.windowLeft || screen.cursorColumn > screen.windowRight)
    invariantBroken("cursor column outside the window");
  if (screen.cursorLine < screen.windowTop || screen.cursorLine > screen.windowBottom)
    invariantBroken("cursor row outside the window");
  for (std::size_t row = 0; row < screen.cells.size(); ++row)
    if (!keepsPairs(screen.cells[row]))
      invariantBroken("half a double-byte character on screen row " + std::to_string(row + 1) +
                      ", column " + std::to_string(firstBrokenColumn(screen.cells[row])));
}

bool sameRecordBytes(const CharacterRecord& one, const CharacterRecord& other) {
  const auto* a = reinterpret_cast<const unsigned char*>(&one);
  const auto* b = reinterpret_cast<const unsigned char*>(&other);
  std::uint64_t difference = 0;
  std::size_t at = 0;
  for (; at + sizeof difference <= sizeof one; at += sizeof difference) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a + at, sizeof x);
    std::memcpy(&y, b + at, sizeof y);
    difference |= x ^ y;
  }
  for (; at < sizeof one; ++at) difference |= static_cast<std::uint64_t>(a[at] ^ b[at]);
  return difference == 0;
}

namespace {

// The reset leaves every byte of the table zero, so a record that still
// is needs no encoding; any other is judged by its fields.
bool isAllZero(const CharacterRecord& record) {
  static const CharacterRecord zero{};
  if (sameRecordBytes(record, zero)) return true;
  std::uint8_t bytes[kSectionAPartSize + kSectionBPartSize];
  encodeSectionA(record, bytes);
  encodeSectionB(record, bytes + kSectionAPartSize);
  return std::all_of(std::begin(bytes), std::end(bytes), [](std::uint8_t b) { return b == 0; });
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
