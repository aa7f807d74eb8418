// The recovery file at the start of the roster.
#pragma once

// Offers the unsaved changes that a session on the same files left in the
// recovery file: "y" or "Y" puts them into the table as one change that
// undo takes back, "n" or "N" removes the file; any other key asks again,
// since backing out must not throw them away. A recovery file of other files,
// or a damaged one, is left alone, and the message line says so.
void offerRecovery();
