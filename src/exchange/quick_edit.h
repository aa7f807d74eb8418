// The common row of an import: a record in use given every field, nearly
// all of them what it holds already. Each value is compared with the
// record's own in the cheapest exact way for its kind, and only plain
// numbers and opaque bytes that differ are taken; anything else is left to
// editRecord, which tells every problem.
#pragma once

#include "data/record.h"
#include "exchange/edits.h"

// The record in use old with the row's values applied, into edited, when
// the row asks nothing of editRecord: each value a whole number or hex that
// the record holds or that is taken as it stands (a plain number in the
// editor's range, opaque bytes), and each value of the fields that go
// together (a code and its words, a face and its bank, a name and its
// bytes) one the record holds. False, and edited to be ignored, for any
// other row: a problem, such a value that differs, a record without a
// name. Not for a record put in use, which is held to every range.
bool quickEdit(const CharacterRecord& old, const RowEdit& row, CharacterRecord& edited);
