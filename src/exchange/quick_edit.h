// The common row of an import: a record in use given every field, nearly
// all of them what it holds already. Each value is compared with the
// record's own in the cheapest exact way for its kind, and only plain
// numbers and opaque bytes that differ are taken; anything else is left to
// editRecord, which tells every problem.
#pragma once

#include <cstddef>

#include "data/record.h"
#include "exchange/edits.h"
#include "exchange/record_editor.h"

// The record in use old with the row's values applied, into edited, when
// the row asks nothing of editRecord: each value a whole number or hex that
// the record holds or that is taken as it stands (a plain number in the
// editor's range, opaque bytes), and each value of the fields that go
// together (a code and its words, a face and its bank, a name and its
// bytes) one the record holds. False, and edited to be ignored, for any
// other row: a problem, such a value that differs, a record without a
// name. Not for a record put in use, which is held to every range.
bool quickEdit(const CharacterRecord& old, const RowEdit& row, CharacterRecord& edited);

// What one walk over a row's values finds: the row's keys, as rowKeysOf
// finds them, and on the way the quick look at the record that the keys
// before the first value of a field name, the common row's.
struct RowLook {
  RowKeys keys;
  bool looked = false;  // at the record that keys name: quickEdit would say the same
  bool quick = false;   // and the row taken, into edited, as by quickEdit
};

// The look from the value at first on, the keys before it given, at old:
// the record in use that they name, or nullptr for none.
RowLook lookAtRest(const RowEdit& row, std::size_t first, const RowKeys& keys,
                   const CharacterRecord* old, CharacterRecord& edited);

// The walk, recordNamed(keys) giving the record in use that the row's keys
// before its first field's value name, or nullptr for keys that name none
// (a problem, a record past those in use). A row whose number comes after
// a field's value (a JSON record's, whose keys come in the order of their
// bytes) is only walked for its keys, and left to quickEdit.
template <class RecordNamed>
RowLook lookAtRow(const RowEdit& row, const RecordNamed& recordNamed, CharacterRecord& edited) {
  RowKeys keys;
  std::size_t first = 0;
  while (first < row.values.size() && noteRowKey(keys, row.values[first])) ++first;
  if (keys.number == nullptr) {
    addRowKeys(keys, row.values.subspan(first));
    return {keys};
  }
  return lookAtRest(row, first, keys, recordNamed(keys), edited);
}

// The quick look's terms for the key slot of that number (firstSlotNumber),
// worked out once for each value's name; one that leaves a value to
// editRecord for any other number.
const QuickSlot* quickSlotOf(int number);
