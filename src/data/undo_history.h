// The undo history of the record table. A step keeps, for each side it
// changed, the records that differ before and after it and firstEmpty
// before and after, so that its memory grows with what it changed (a delete
// that moves a whole side up keeps that side), never a copy of the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/layout.h"
#include "data/record.h"

// Where a step shows and what it is called: the side and the first record
// it changed, and the name of the change (Shift-JIS) for the message line.
struct ChangePlace {
  std::string label;
  int side = 1;
  int record = 1;
};

struct RecordChange {
  std::uint16_t number;
  CharacterRecord before;
  CharacterRecord after;
};

struct SideChange {
  int side;
  std::uint16_t firstEmptyBefore;
  std::uint16_t firstEmptyAfter;
  std::vector<RecordChange> records;
};

struct UndoStep {
  ChangePlace place;
  std::vector<SideChange> sides;
};

struct UndoHistory {
  std::vector<UndoStep> steps;
  std::size_t position = 0;  // the steps before it are done, the rest undone
};

// Both sides of the table while one change runs; only the difference stays.
struct TableSnapshot {
  // Records 1 to recordCount as the table lays them out, all three sides of
  // each in turn (side 0 unused): record n of side s at (n - 1) * 3 + s.
  std::vector<CharacterRecord> rows;
  std::uint16_t firstEmpty[3] = {};
};

TableSnapshot snapshotTable();

// Keeps the change from before to the table as it is now as one step named
// label, placed at the first side and record it changed, and drops the
// steps that were undone. A change that changed nothing is no step. The
// step's place, or nullptr when there was none.
const ChangePlace* recordChange(const TableSnapshot& before, const std::string& label);

// Undoes the last step done, or redoes the first step undone: the records
// and firstEmpty of each side it changed come back, and modified is set
// exactly when the table then differs from what the files hold. The step's
// place, or nullptr when there is none to undo or redo.
const ChangePlace* undoChange();
const ChangePlace* redoChange();
