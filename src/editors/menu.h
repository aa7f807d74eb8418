// The two-page item menu on the message line, behind the E key.
#pragma once

#include <cstdint>

// Runs one item on the record under the cursor, or none when left with
// ESC; returns the key that ended it: the item's digit, or ESC.
std::uint8_t editMenu();
