// The name editor: item 7 of the item menu's second page.
#pragma once

// Edits the kanji name (8 bytes, double-byte characters) and then the kana
// name (10 bytes, half-width katakana; hiragana and full-width katakana
// typed are turned into it) of the record under the cursor, each line
// prefilled with the name as it stands. RETURN keeps what the line holds,
// ESC at either prompt leaves both names as they were. A character that
// the field cannot hold, or that does not fit, refuses the whole name with
// a message naming it; so does an empty kanji name, which would empty the
// record. The names are stored padded with 0 bytes.
void editName();
