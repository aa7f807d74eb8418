// Going to an entry by its number and finding one by name: the g, / and n
// keys of the roster.
#pragma once

#include <cstdint>

// Each asks on the message line (n asks nothing), then shows the page that
// holds the entry with the cursor on it, or says on the message line why
// not. A page beyond the page count (entries copied onto the side) raises
// the count to hold it. Marks survive while the page stays. Each returns
// its own key, for the roster to keep as its last key: a prompt left with
// ESC does not end the roster.
std::uint8_t goToEntry();
// Finds the next entry after the cursor, wrapping, whose kanji or kana name
// holds the text typed; hiragana, full-width and half-width katakana match
// each other.
std::uint8_t findName();
// The same search again, from the entry after the cursor.
std::uint8_t findNext();
