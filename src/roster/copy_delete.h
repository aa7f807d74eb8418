// Copy and delete: the two operations that change which records a side
// holds, and the C and D keys that ask for them.
#pragma once

#include <cstdint>

// The side not shown: 2 while side 1 is shown, 1 otherwise.
int otherSide();

struct CopyResult {
  int copied;
  int notCopied;  // records in use that found no room
};
// Appends the marked entries (or the cursor's entry) to the other side, as
// far as it has room (none when it was never loaded). Empty records are
// not copied: the other side's entries in use stay records 1 to
// firstEmpty - 1. Sets modified only when a record was copied.
CopyResult copyEntries();
// Removes the record under the cursor and closes the gap; on a full side
// the last record becomes empty. False, with nothing changed (modified
// neither), when the cursor stands on a blank entry.
bool deleteEntry();

// The C and D keys: the question on the message line, the operation on
// "y" or "Y", the result. Return the answer key.
std::uint8_t confirmCopy();
std::uint8_t confirmDelete();
