// The recovery file at the start of the roster.
#pragma once

// Offers the unsaved changes that a session on the same files left in the
// recovery file: "y" or "Y" puts them into the table as one change that
// undo takes back, "n" or "N" removes the file; any other key asks again,
// since backing out must not throw them away. Only one recovery file is
// offered, the first for these files as they are now; every other one (of
// other files or slots, or damaged) is left alone, and the message line says
// so once: the one by its name and reason, several by their count.
void offerRecovery();
