// The record tables of both sides and the settings that start-up derives
// from the command line. One global instance; tests reset it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/file_state.h"
#include "data/layout.h"
#include "data/record.h"
#include "data/undo_history.h"
#include "storage/stored_file.h"

struct DataState {
  // records[i][side], i from 1 to kMaxRecordCount, side 1 or 2; index 0 unused.
  CharacterRecord records[kMaxRecordCount + 1][3];
  // The number of the first empty record of a side, one more than the
  // entries in use; 0 for a side that was not loaded. A side without an
  // empty record counts as full: recordCount + 1.
  std::uint16_t firstEmpty[3];
  std::uint8_t pageCount[3];

  bool saveMode;
  std::uint16_t saveSlot;
  std::uint16_t recordCount;
  bool hasSecondFile;
  std::string mainFileName;
  std::string secondFileName;
  bool modified;

  // What each side's file holds, as far as this session knows (by side).
  std::array<SideOnFile, 3> onFile;
  UndoHistory history;
  // The recovery file that is this session's: the one the roster offered
  // (data/recovery.h), or the one the session wrote; empty when it has none.
  // Only this one is ever removed or written over; the recovery files of
  // other sessions, damaged ones, and any in a session without the roster
  // (an import) are left alone.
  std::string recoveryFile;
  // Where the data files are looked for, and where each side's file lives
  // (storedFileName gives its name for messages); index 0 unused.
  FileSource fileSource;
  std::array<StoredFile, 3> storedFiles;
};

extern DataState dataState;

// Starting values of start-up: everything zero or empty.
void resetDataState();

// Entries in use on a side: firstEmpty - 1, 0 for a side never loaded.
int entriesInUse(int side);
// ((firstEmpty - 1) div 10) + 1, kept within recordCount / 10 so that a full
// side has no page beyond its last record.
std::uint8_t computePageCount(int side);

// Where the records lie in the main file: the base layout, or the slot's in
// save mode.
FileLayout currentLayout();

// The records of side whose face is record's parent face, in ascending
// order: records 1 up to firstEmpty (the first empty one is compared too)
// and at most recordCount. Empty when record has no parent (255, 255).
std::vector<int> parentMatches(int side, const CharacterRecord& record);

// Removes record number of side and closes the gap: the records after it
// move up, and on a full side the last record becomes empty. False, with
// nothing changed, when number is not an entry in use (a side never loaded
// has none).
bool deleteRecord(int side, int number);
