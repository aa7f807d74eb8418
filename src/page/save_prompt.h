// The save question on the message line, for the S key and the offer to
// save when the roster is left.
#pragma once

#include <cstdint>

// Asks on the message line and saves both files on "y" or "Y" (data/save.h:
// saveAll): the main file from side 1, the second file from side 2. Returns
// the answer key (the roster keeps it as its last key); modified is cleared
// only when every file was written. A failed save says why on the message
// line and keeps the edits; when only the second file failed, the message
// says that the main one was saved.
std::uint8_t savePrompt();

// The offer to save when the roster is left with unsaved changes, the same
// question: "y" or "Y" saves and leaves, unless the save fails (the edits
// stay and the message says why); "n" or "N" leaves without saving; any
// other key, ESC too, stays in the roster with the edits kept, and says so.
struct LeaveAnswer {
  std::uint8_t key;
  bool leave;
};
LeaveAnswer leaveSavePrompt();
