// The global roster state.
#include "page/roster_state.h"

RosterState rosterState;

void resetRosterState() { rosterState = RosterState{}; }

int cursorEntry() { return (rosterState.cursorRow + 1) / 2; }

int cursorRecord() { return rosterState.currentPage * kEntriesPerPage + cursorEntry(); }
