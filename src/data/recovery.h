// The recovery file: the unsaved state of the table, written when the editor
// ends without the leave (the STOP key, a signal, the terminal gone), and
// offered back at the next start on the same files.
//
// It is named after the main file with ".recover" (kvdata.q8.recover),
// beside it, and written like a save (storage: writeFileAtomically). That
// name may hold the recovery of another session (another slot, another
// second file): it is never written over, and the changes go to the first
// free name of kvdata.q8.2.recover up to kvdata.q8.99.recover instead. Its
// content: the magic line "rosteredit recovery 1", then, little-endian, the
// mode (u8: 1 save file), the slot (u16), recordCount (u16) and the number
// of sides (u8, 1 or 2); for each side the data file's name (u16 length and
// its bytes), the fingerprint of that file's record sections as loaded or
// last written (u64, data/file_state.h), the side's firstEmpty (u16) and
// its records 1 to recordCount (69 bytes each, section A part then section
// B part); last, the fingerprint of every byte before it (u64). Every field
// is checked when it is read; anything else is a damaged file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/record.h"
#include "data/undo_history.h"

struct RecoveredSide {
  std::string fileName;
  std::uint64_t fingerprint = 0;
  std::uint16_t firstEmpty = 0;
  std::vector<CharacterRecord> records;  // records 1 to recordCount
};

struct Recovery {
  bool saveMode = false;
  std::uint16_t saveSlot = 0;
  std::uint16_t recordCount = 0;
  std::vector<RecoveredSide> sides;  // side 1, then side 2
};

enum class RecoveryFound {
  None,          // no recovery file
  Matching,      // one of the files loaded, as they are now
  OtherFiles,    // written for other files or another slot
  FilesChanged,  // written for these files, whose records changed since
  Damaged,       // not a recovery file this editor wrote, or cut short
  Unreadable,    // it exists but cannot be read
};

// The recovery file names of the main file: 1 is kvdata.q8.recover
// (savedata.q8.recover in save mode), beside the main file; 2 up to
// kRecoveryNames are kvdata.q8.2.recover and on, beside it.
constexpr int kRecoveryNames = 99;
std::string recoveryFileName(int number);

// Writes the table to a recovery file when it differs from what the files
// loaded hold: to this session's own (data_state.h), or else to the first
// of the names that is free. Returns the line for the report that follows
// the end: where the changes were kept, or why they could not be; empty
// when nothing was unsaved.
std::string writeRecoveryIfUnsaved();

struct FoundRecovery {
  std::string fileName;
  RecoveryFound found;  // never None
};

// Reads and checks every recovery file of the files loaded, and returns
// them in the order of their numbers. The first Matching one is offered:
// its content goes to offered, and it becomes this session's (the one that
// discardRecovery removes). Every other one is left alone.
std::vector<FoundRecovery> findRecovery(Recovery& offered);

// Puts a Matching recovery's sides into the table as one change named
// label, which undo takes back; modified follows. The place of that change,
// or nullptr when the table held it already.
const ChangePlace* applyRecovery(const Recovery& recovery, const std::string& label);

// Removes this session's recovery file, if it has one, which then has none.
void discardRecovery();
