// Steps that every field editor shares: the record it works on, the repaint
// before the next prompt, and the confirmation followed by a repaint.
#pragma once

#include <cstddef>

#include "data/record.h"

// Room on a prompt line for a name typed: a kana name's ten half-width kana
// typed full width. What goes past a field is refused with a word rather
// than dropped by the line editor.
constexpr std::size_t kTypedNameBytes = 2 * static_cast<std::size_t>(kNameKanaSize);

// The record under the cursor on the side shown.
CharacterRecord& recordUnderCursor();

// Repaints the page without moving the cursor's entry, then goes back to
// column 1 of the message line for the next prompt.
void repaintToMessageLine();

// After the confirmation was written: marks the data changed, leaves the
// message up for one second and repaints the page.
void confirmChange();
