// Recording, undoing and redoing changes of the record table.
#include "data/undo_history.h"

#include <algorithm>

#include "data/data_state.h"
#include "data/file_state.h"

namespace {

constexpr int kSides = 2;

constexpr std::size_t kSideColumns = 3;  // a row of the table: sides 0, 1 and 2
// Rows compared as one block before any record of them is: most rows are
// left as they were, byte for byte.
constexpr std::size_t kRowsPerBlock = 16;

// The rows from first on (at most kRowsPerBlock) hold the same bytes as
// when the snapshot was taken.
bool blockUnchanged(const TableSnapshot& before, std::size_t first) {
  const std::size_t rows = std::min(kRowsPerBlock, before.rows.size() / kSideColumns - first);
  return sameRecordBytes(&before.rows[first * kSideColumns], dataState.records[first + 1],
                         rows * kSideColumns);
}

// Records with the same bytes are equal; others are compared field by
// field, which only padding that differs would need.
bool sameRecord(const CharacterRecord& one, const CharacterRecord& other) {
  return sameRecordBytes(&one, &other, 1) || one == other;
}

// The side's change from the snapshot to the table; no records and an
// unchanged firstEmpty when the side did not change.
SideChange sideChange(const TableSnapshot& before, int side) {
  SideChange change{side, before.firstEmpty[side], dataState.firstEmpty[side], {}};
  const std::size_t count = before.rows.size() / kSideColumns;
  for (std::size_t first = 0; first < count; first += kRowsPerBlock) {
    if (blockUnchanged(before, first)) continue;
    for (std::size_t i = first; i < std::min(count, first + kRowsPerBlock); ++i) {
      const auto number = static_cast<std::uint16_t>(i + 1);
      const CharacterRecord& old = before.rows[i * kSideColumns + static_cast<std::size_t>(side)];
      const CharacterRecord& now = dataState.records[number][side];
      if (!sameRecord(old, now)) change.records.push_back({number, old, now});
    }
  }
  return change;
}

// The first record the change touched; a change of firstEmpty alone is
// shown where the side's entries end.
int firstChangedRecord(const SideChange& change) {
  if (!change.records.empty()) return change.records.front().number;
  return std::max<int>(1, std::min(change.firstEmptyBefore, change.firstEmptyAfter));
}

// Puts one side of a step back to how it was before (undo) or after (redo).
void applySide(const SideChange& change, bool after) {
  for (const RecordChange& record : change.records)
    dataState.records[record.number][change.side] = after ? record.after : record.before;
  dataState.firstEmpty[change.side] = after ? change.firstEmptyAfter : change.firstEmptyBefore;
}

const ChangePlace& applyStep(const UndoStep& step, bool after) {
  for (const SideChange& side : step.sides) applySide(side, after);
  dataState.modified = !tableMatchesFiles();
  return step.place;
}

}  // namespace

TableSnapshot snapshotTable() {
  TableSnapshot snapshot;
  for (int side = 1; side <= kSides; ++side) snapshot.firstEmpty[side] = dataState.firstEmpty[side];
  // The rows are one block of the table: copied at once.
  const CharacterRecord* first = dataState.records[1];
  snapshot.rows.assign(first,
                       first + static_cast<std::size_t>(dataState.recordCount) * kSideColumns);
  return snapshot;
}

const ChangePlace* recordChange(const TableSnapshot& before, const std::string& label) {
  UndoStep step{{label, 1, 1}, {}};
  for (int side = 1; side <= kSides; ++side) {
    SideChange change = sideChange(before, side);
    if (change.records.empty() && change.firstEmptyBefore == change.firstEmptyAfter) continue;
    if (step.sides.empty()) step.place = {label, side, firstChangedRecord(change)};
    step.sides.push_back(std::move(change));
  }
  if (step.sides.empty()) return nullptr;
  UndoHistory& history = dataState.history;
  history.steps.resize(history.position);
  history.steps.push_back(std::move(step));
  history.position = history.steps.size();
  return &history.steps.back().place;
}

const ChangePlace* undoChange() {
  UndoHistory& history = dataState.history;
  if (history.position == 0) return nullptr;
  return &applyStep(history.steps[--history.position], false);
}

const ChangePlace* redoChange() {
  UndoHistory& history = dataState.history;
  if (history.position == history.steps.size()) return nullptr;
  return &applyStep(history.steps[history.position++], true);
}
