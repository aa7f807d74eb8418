// The save question on the message line, for the S key and the offer to
// save when the roster is left.
#pragma once

#include <cstdint>

// Asks on the message line and saves both files on "y" or "Y": the main
// file from side 1, the second file from side 2. Returns the answer key
// (the roster keeps it as its last key); modified is cleared only when every
// file was written. A failed save says why on the message line and keeps the
// edits.
std::uint8_t savePrompt();
