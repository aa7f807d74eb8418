// The roster's main loop and the two operations that change which records
// a side holds.
#pragma once

// Lays out the screen and handles keys until the user leaves with ESC.
void rosterLoop();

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
// "y" or "Y", the result.
void confirmCopy();
void confirmDelete();
