// What the dump shows of one record: names in UTF-8, the values the roster
// derives, and the bytes the editor only carries.
#include "app/dump_entry.h"

#include <string_view>

#include "console/sjis.h"
#include "console/virtual_screen.h"
#include "data/data_state.h"
#include "data/formation_names.h"
#include "data/skill_names.h"

namespace {

// Spelled as UTF-8 bytes, so the result does not depend on the compiler's character set.
constexpr char kPlaceholder[] = "\xEF\xBF\xBD";  // U+FFFD

// The view carries its length, so the bytes need no closing zero. decodeName takes an empty result
// as "no such character".
std::string decodeOne(const std::uint8_t* bytes, int size) {
  return sjisCharToUtf8(
      std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)));
}

std::string placeholders(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += kPlaceholder;
  return text;
}

}  // namespace

// Walks the field one character at a time. A lead byte in the last position has no partner within
// size, so it falls to the single-byte branch and nothing is read past the field.
std::string decodeName(const std::uint8_t* bytes, int size) {
  std::string text;
  for (int at = 0; at < size;) {
    const std::uint8_t byte = bytes[at];
    if (byte == 0) {
      text += ' ';
      ++at;
    } else if (isSjisLeadByte(byte) && at + 1 < size && isSjisTrailByte(bytes[at + 1])) {
      // An undecodable pair is still consumed whole; otherwise its trail byte could be read as a
      // character of its own.
      const std::string character = isUserDefinedLead(byte) ? "" : decodeOne(bytes + at, 2);
      text += character.empty() ? placeholders(2) : character;
      at += 2;
    } else {
      // A lone lead byte, a control byte or an undefined single byte.
      const std::string character =
          isControlByte(byte) || isSjisLeadByte(byte) ? "" : decodeOne(bytes + at, 1);
      text += character.empty() ? placeholders(1) : character;
      ++at;
    }
  }
  // With nothing but blanks the search returns npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string hexBytes(const std::uint8_t* bytes, int size) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (int i = 0; i < size; ++i) {
    // High half first: 0x2C gives "2", then "C".
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

// Each length must equal the size of its field in the record, as hexBytes checks no bounds. The
// CSV header and the JSON keys come from these names.
std::vector<std::pair<std::string, std::string>> opaqueFields(const CharacterRecord& record) {
  return {
      {"A0", hexBytes(record.opaqueA0, 4)},    {"A6", hexBytes(record.opaqueA6, 2)},
      {"A10", hexBytes(&record.opaqueA10, 1)}, {"A11", hexBytes(&record.opaqueA11, 1)},
      {"A16", hexBytes(record.opaqueA16, 6)},  {"A22", hexBytes(&record.opaqueA22, 1)},
      {"A23", hexBytes(record.opaqueA23, 8)},  {"B8", hexBytes(&record.opaqueB8, 1)},
      {"B19", hexBytes(&record.opaqueB19, 1)}, {"B22", hexBytes(&record.opaqueB22, 1)},
      {"B34", hexBytes(&record.opaqueB34, 1)},
  };
}

// Both indexes are used unchecked, the record number first and then the side.
DumpEntry makeDumpEntry(int side, int number) {
  const CharacterRecord& record = dataState.records[number][side];
  DumpEntry entry{};
  entry.side = side;
  entry.number = number;
  entry.empty = isEmptyRecord(record);
  // Points into dataState without copying: write the entry out before another load replaces the
  // record, or raw and decoded values will disagree.
  entry.record = &record;
  entry.nameKanji = decodeName(record.nameKanji, kNameKanjiSize);
  entry.nameKana = decodeName(record.nameKana, kNameKanaSize);
  entry.female = (record.sexCode & kFemaleBit) != 0;
  // Age code 20 gives 64, and 85 gives -1.
  entry.age = kAgeBase - record.ageCode;
  entry.parents = parentMatches(side, record);
  for (std::uint8_t skill : record.skills) {
    const std::string_view name = skillName(skill);
    // A skill with an empty name still adds an item, so positions in the list match the skill
    // slots.
    entry.skills.push_back(decodeName(reinterpret_cast<const std::uint8_t*>(name.data()),
                                      static_cast<int>(name.size())));
  }
  // Formation bits 0x0005 give names 0 and 2, lowest bit first. Bits from kFormationCount up get
  // no name.
  for (int bit = 0; bit < kFormationCount; ++bit)
    if (record.formations & (1u << bit)) entry.formations.emplace_back(kFormationNames[bit]);
  entry.opaque = opaqueFields(record);
  return entry;
}
