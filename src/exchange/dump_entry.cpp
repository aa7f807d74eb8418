// What the dump shows of one record: its values under their keys, in order.
#include "exchange/dump_entry.h"

#include <string_view>

#include "console/utf8.h"
#include "data/data_state.h"
#include "data/fields.h"
#include "data/file_names.h"
#include "exchange/keys.h"
#include "exchange/names.h"
#include "exchange/words.h"
#include "storage/stored_file.h"

namespace {

// A file as it was found: in the case it has on disk, or as IMAGE:PATH; its
// control bytes as "?", since a name may hold any byte.
std::string sourceOf(int side) {
  const StoredFile& file = dataState.storedFiles[static_cast<std::size_t>(side)];
  // Side 2 returns here, so a slot number is only ever added to the name of side 1.
  if (side == 2) return inertUtf8(file.inImage ? storedFileName(file) : dataState.secondFileName);
  const std::string name = inertUtf8(file.inImage ? storedFileName(file) : mainDataFileName());
  return dataState.saveMode ? name + " slot " + std::to_string(dataState.saveSlot) : name;
}

// Appends the items of one field. How many it adds, and under which keys, depends on the field and
// not on the record's content, so every record gives the same keys in the same order and one CSV
// header fits all rows.
void addField(const RecordField& field, const DumpEntry& entry, std::vector<DumpItem>& items) {
  const CharacterRecord& record = *entry.record;
  const std::string key(field.key);
  switch (field.kind) {
    case FieldKind::Name: {
      // The text comes first, then the bytes under the other key. That second item is pushed even
      // when it is empty, to keep the keys uniform; the JSON dump drops an empty one itself.
      const std::span<const std::uint8_t> bytes = fieldBytes(field, record);
      items.push_back({key, decodeName(bytes), false});
      // Empty when the text says it all.
      items.push_back(
          {std::string(field.otherKey), isExactName(bytes) ? "" : hexBytes(bytes), true});
      return;
    }
    case FieldKind::Hex:
      items.push_back({key, hexBytes(fieldBytes(field, record)), true});
      return;
    // Only numbers go on below the switch; the other kinds have returned.
    case FieldKind::Number:
      break;
  }
  // The parents found by the face stand before the face that finds them.
  if (field.key == "parentFaceNo")
    items.push_back({std::string(kParentsKey), entry.parents, false});
  // A field of several slots gives two lists, the words and then the codes. Both are filled in the
  // same pass, so index 2 of either list speaks of the same slot.
  if (field.slots > 1) {
    std::vector<int> codes;
    std::vector<std::string> words;
    for (int slot = 0; slot < field.slots; ++slot) {
      codes.push_back(field.get(record, slot));
      words.push_back(skillWord(codes.back()));
    }
    items.push_back({std::string(field.otherKey), words, false});
    items.push_back({key, codes, false});
    return;
  }
  // A field of one slot gives its code last. Only the sex and the formations have words to put
  // before it.
  const int value = field.get(record, 0);
  const std::string words(field.otherKey);
  if (field.otherKey == kSexWordKey)
    items.push_back({words, std::string(sexWord(static_cast<std::uint8_t>(value))), false});
  else if (field.otherKey == kFormationWordsKey)
    items.push_back({words, formationWords(static_cast<std::uint16_t>(value)), false});
  items.push_back({key, value, false});
}

}  // namespace

// The entry points at the record inside dataState, while empty and parents are worked out now. Use
// it before the records are loaded again or changed, or the two parts no longer agree.
DumpEntry makeDumpEntry(int side, int number) {
  const CharacterRecord& record = dataState.records[number][side];
  return DumpEntry{side, number, isEmptyRecord(record), &record, parentMatches(side, record)};
}

std::vector<DumpSide> collectSides(bool allRecords) {
  std::vector<DumpSide> sides;
  // Sides and record numbers both count from 1, so the loops below include their upper bound.
  const int sideCount = dataState.hasSecondFile ? 2 : 1;
  for (int side = 1; side <= sideCount; ++side) {
    DumpSide dumped{side, sourceOf(side), {}};
    const int last = allRecords ? dataState.recordCount : entriesInUse(side);
    for (int number = 1; number <= last; ++number)
      dumped.entries.push_back(makeDumpEntry(side, number));
    sides.push_back(std::move(dumped));
  }
  return sides;
}

// The row's own keys go first, then the field table in its order. Each item owns its key and
// value, so the list may outlive the entry.
std::vector<DumpItem> dumpItems(const DumpEntry& entry) {
  std::vector<DumpItem> items{{std::string(kSideKey), entry.side, false},
                              {std::string(kNumberKey), entry.number, false},
                              {std::string(kEmptyKey), entry.empty, false}};
  for (const RecordField& field : recordFields()) addField(field, entry, items);
  return items;
}
