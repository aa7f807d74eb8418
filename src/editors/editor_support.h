// Steps that every field editor shares: the record it works on, the repaint
// before the next prompt, and the confirmation followed by a repaint.
#pragma once

#include "data/record.h"

// The record under the cursor on the side shown.
CharacterRecord& recordUnderCursor();

// Repaints the page without moving the cursor's entry, then goes back to
// column 1 of the message line for the next prompt.
void repaintToMessageLine();

// After the confirmation was written: marks the data changed, leaves the
// message up for one second and repaints the page.
void confirmChange();
