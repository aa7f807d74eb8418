// The full-screen help over the roster, behind the ? and HELP keys.
#pragma once

#include <cstdint>

// Shows the help until a key is pressed, then puts the roster back exactly
// as it was: every cell, the window and the cursor. The key that leaves is
// not acted on (a key without a character is taken whole, 0 and its code).
// Returns the help key, which the roster keeps as its last key, so that no
// ESC pressed here ends the roster.
std::uint8_t showHelpScreen();
