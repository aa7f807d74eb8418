// The roster's state: the side and page shown, the cursor, the marks of the
// page and the last key byte read. One global instance; tests reset it.
#pragma once

#include <cstdint>
#include <string>

constexpr int kEntriesPerPage = 10;

struct RosterState {
  int currentSide = 1;
  int currentPage = 0;                   // from 0
  int cursorRow = 1;                     // window row of the cursor, odd, 1 to 19
  bool marks[kEntriesPerPage + 1] = {};  // marks[k] for entry k of the page; index 0 unused
  std::uint8_t lastKey = 0;              // written by the main loop alone
  std::string findText;                  // the last name searched for, as typed; empty: none yet
};

extern RosterState rosterState;

void resetRosterState();

// The cursor's entry, 1 to 10.
int cursorEntry();
// The record under the cursor: currentPage * 10 + cursorEntry().
int cursorRecord();
// Puts the cursor on entry 1 to 10 of the page shown.
void setCursorEntry(int entry);
void clearMarks();
