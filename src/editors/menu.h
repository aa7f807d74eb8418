// The two-page item menu on the message line, behind the E key.
#pragma once

#include <cstdint>
#include <string>

// How the menu ended: the item's digit, or ESC; and the name of the item
// that ran (Shift-JIS, as the menu writes it), nullptr after ESC.
struct MenuOutcome {
  std::uint8_t key;
  const std::string* item;
};

// Runs one item on the record under the cursor, or none when left with ESC.
MenuOutcome editMenu();
