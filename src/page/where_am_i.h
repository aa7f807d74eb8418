// Where the user is, shown beside the 80 x 24 grid without changing a cell
// of it: the cursor's entry in reverse video, the terminal title, and the
// status row of a terminal taller than 24 rows.
#pragma once

#include <string>

struct WhereAmI {
  int highlightRow;       // screen row of the first line of the cursor's entry
  std::string title;      // UTF-8: the file, the slot in save mode, the side, "*" when unsaved
  std::string statusRow;  // UTF-8: the same, and the cursor's record out of the entries in use
};

// From the roster's state and the data's: the side shown, its file, the
// cursor, the modified flag.
WhereAmI whereAmI();

// Hands whereAmI() to the console; the roster calls it after every key.
void showWhereAmI();
// Takes the highlight and the status row away when the roster is left.
void clearWhereAmI();
