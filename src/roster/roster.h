// The roster's main loop and the two operations that change which records
// a side holds.
#pragma once

// Lays out the screen and handles keys until the user leaves with ESC.
void rosterLoop();

// The side not shown: 2 while side 1 is shown, 1 otherwise.
int otherSide();

// Copies record src of the side shown over record dst of the same side.
void moveRecord(int dst, int src);
// Appends the marked entries (or the cursor's entry) to the other side, as
// far as it has room (none when it was never loaded). Returns how many
// records did not fit; the caller reports. Sets modified only when a record
// was copied.
int copyEntries();
// Removes the record under the cursor and closes the gap; on a full side
// the last record becomes empty. False, with nothing changed (modified
// neither), when the cursor stands on a blank entry.
bool deleteEntry();

// The C and D keys: the question on the message line, the operation on
// "y" or "Y", the result.
void confirmCopy();
void confirmDelete();
