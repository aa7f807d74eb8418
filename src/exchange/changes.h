// Field-level differences between two states of a record, one line each in
// the dump's terms: "side 1 #12 武力 (war): 55 → 100". The import lists its
// changes so, and --diff the differences of two tables.
#pragma once

#include <span>
#include <string>

#include "data/fields.h"
#include "data/record.h"

// "side 1 #12"
std::string recordName(int side, int number);

// A field's value as the change lines show it: a name quoted, with its
// bytes in hex after it where the text does not say it all; a code with its
// words (65 female, 0 火計, 3 無陣 錐行); the opaque bytes in hex.
std::string shownValue(const RecordField& field, const CharacterRecord& record, int slot);

// One line per field (per slot of the skills) that differs, in dump order,
// added at the end of lines, each ended by a newline: the lines of a run
// are one text, written out at once.
void appendFieldChanges(std::string& lines, int side, int number, const CharacterRecord& from,
                        const CharacterRecord& to);

// Compares records 1 up to the last in use of either table (index 0 is
// record 1): only "empty: false → true" where one is in use and the other
// not, the fields that differ where both are, each line ended by a
// newline. The bytes that an empty record keeps are never compared.
std::string tableDifferences(int side, std::span<const CharacterRecord> from, int fromInUse,
                             std::span<const CharacterRecord> to, int toInUse);
