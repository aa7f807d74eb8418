// The record's fields by the names the dump, the import, --set and --diff
// give them: key, label, the values the editor accepts, and where each lies
// in a CharacterRecord. The field editors take their bounds from here too,
// so that every range is written once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "data/name_rules.h"
#include "data/record.h"

// The whole numbers low to high; empty when low > high. A value is asked
// about at its full size, so that one past an int is never taken for a
// small one.
struct ValueRange {
  int low;
  int high;
  constexpr bool holds(long long value) const { return value >= low && value <= high; }
};

constexpr ValueRange kNoRange{1, 0};
constexpr ValueRange kCompatibilityRange{0, 149};
constexpr ValueRange kSoldiersRange{0, 19999};
constexpr ValueRange kAbilityRange{0, 255};  // 武力, 知力, 政治, 魅力
constexpr ValueRange kFameRange{0, 9999};
constexpr ValueRange kAcquisitionTypeRange{0, 15};
constexpr ValueRange kAgeRange{-170, kAgeBase};  // age code 254 to 0
// Face numbers 250 to 255 are in bank 1, 0 to 220 in bank 2.
constexpr ValueRange kFaceBank1Range{250, 255};
constexpr ValueRange kFaceBank2Range{0, 220};
constexpr ValueRange kFaceBankRange{1, 2};
constexpr ValueRange kSkillRange{0, 31};
// The sex editor writes bit 6 for the sex and 1 to 63 in the low six bits.
constexpr ValueRange kSexCodeLowRange{1, 63};
constexpr ValueRange kFormationBitsRange{0, (1 << 13) - 1};  // the formation menu's 13 bits

bool isFaceNumber(int faceNo);
// The bank the face editor stores with a face number.
std::uint8_t faceBankOf(int faceNo);

// The keys of the words that the dump gives beside three codes.
constexpr std::string_view kSexWordKey = "sex";
constexpr std::string_view kSkillWordsKey = "skills";
constexpr std::string_view kFormationWordsKey = "formations";

enum class FieldKind {
  Number,  // whole numbers, read and written through get and set
  Name,    // Shift-JIS bytes shown as text, padded with 0 bytes
  Hex,     // bytes the editor carries without reading them
};

struct RecordField {
  std::string_view key;    // the JSON key and CSV column; JSON has opaqueA0 as opaque.A0
  std::string_view label;  // UTF-8, as the roster or its editor names it; empty for Hex
  FieldKind kind;
  // A second key that gives the same field in other terms: the words of a
  // code (sex, skills, formations) or the bytes of a name (nameKanjiBytes).
  std::string_view otherKey;
  int slots;               // Number: values in the field (the six skills), else 1
  ValueRange accepted[2];  // Number: the values the editor can store
  int (*get)(const CharacterRecord& record, int slot);
  void (*set)(CharacterRecord& record, int slot, int value);
  std::span<std::uint8_t> (*bytes)(CharacterRecord& record);  // Name and Hex
  NameCheck checkName;  // Name: what the name editor takes for the field
  // Where the field lies in a CharacterRecord: its first byte, and the bytes
  // of one slot (slot n of the skills at offset + n * size). A number is
  // read from its slot's bytes alone and differs wherever they do, so that
  // two records hold the same value where they hold the same bytes.
  std::size_t offset;
  std::size_t size;
};

// Every field in the order of the record's dump.
std::span<const RecordField> recordFields();
// The field of a key, or nullptr.
const RecordField* findRecordField(std::string_view key);

bool acceptsValue(const RecordField& field, long long value);
std::span<const std::uint8_t> fieldBytes(const RecordField& field, const CharacterRecord& record);
