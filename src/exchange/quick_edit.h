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
// finds them, and on the way the quick look at the record that they name,
// the common row's.
struct RowLook {
  RowKeys keys;
  bool looked = false;  // at the record that keys name: quickEdit would say the same
  bool quick = false;   // and the row taken, into edited, as by quickEdit
};

// The look from the value at first on, the keys before it given, at old
// (none: the keys alone); looked is left to the caller.
RowLook lookAtRest(const RowEdit& row, std::size_t first, const RowKeys& keys,
                   const CharacterRecord* old, CharacterRecord& edited);

// The walk, recordNamed(keys) giving the record in use that keys name, or
// nullptr for keys that name none (a problem, a record past those in use).
// The record looked at is the one that the keys before the row's first
// field's value name, or where they do not name it (a JSON record's keys
// come in the order of their bytes, its number after fields), the guess
// (the record after the row before's, as in a dump; none: the keys alone),
// which counts only when all the row's keys name it.
template <class RecordNamed>
RowLook lookAtRow(const RowEdit& row, const RecordNamed& recordNamed, const CharacterRecord* guess,
                  CharacterRecord& edited) {
  RowKeys keys;
  std::size_t first = 0;
  while (first < row.values.size() && noteRowKey(keys, row.values[first])) ++first;
  if (keys.number == nullptr) {
    RowLook look = lookAtRest(row, first, keys, guess, edited);
    look.looked =
        guess != nullptr && look.keys.number != nullptr && recordNamed(look.keys) == guess;
    look.quick = look.quick && look.looked;
    return look;
  }
  const CharacterRecord* const old = recordNamed(keys);
  RowLook look = lookAtRest(row, first, keys, old, edited);
  // A key given again after the fields' values may name another record.
  look.looked = old != nullptr && look.keys.side == keys.side && look.keys.number == keys.number;
  look.quick = look.quick && look.looked;
  return look;
}

// The quick look's terms for the key slot of that number (firstSlotNumber),
// worked out once for each value's name; one that leaves a value to
// editRecord for any other number.
const QuickSlot* quickSlotOf(int number);
