// Steps that every field editor shares: the record it works on, the
// message line, and the confirmation followed by a repaint.
#pragma once

#include "data/record.h"

// The record under the cursor on the side shown.
CharacterRecord& recordUnderCursor();

// Column 1 of the message line.
void toMessageLine();

// Repaints the page without moving the cursor's entry, then goes back to
// column 1 of the message line for the next prompt.
void repaintToMessageLine();

// Leaves the message on the line for one second.
void holdMessage();

// After the confirmation was written: marks the data changed, leaves the
// message up for one second and repaints the page.
void confirmChange();
