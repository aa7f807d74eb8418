// The global roster state.
#include "page/roster_state.h"

// Keeps the one roster state and converts between entries and window rows.
RosterState rosterState;

void resetRosterState() { rosterState = RosterState{}; }

// Inverts 2 * entry - 1: row 19 gives entry 10.
int cursorEntry() { return (rosterState.cursorRow + 1) / 2; }

int cursorRecord() { return rosterState.currentPage * kEntriesPerPage + cursorEntry(); }

void setCursorEntry(int entry) { rosterState.cursorRow = 2 * entry - 1; }

void clearMarks() {
  for (bool& mark : rosterState.marks) mark = false;
}
