// Change lines.
#include "exchange/changes.h"

#include <algorithm>

#include "exchange/keys.h"
#include "exchange/names.h"
#include "exchange/words.h"

namespace {

constexpr char kArrow[] = " \xE2\x86\x92 ";  // " → "

std::string withWords(int value, const std::string& words) {
  return words.empty() ? std::to_string(value) : std::to_string(value) + " " + words;
}

// "武力 (war)", "技能 (skill3)", "opaqueA0".
std::string fieldName(const RecordField& field, int slot) {
  const std::string key = field.slots > 1 ? skillColumn(slot) : std::string(field.key);
  return field.label.empty() ? key : std::string(field.label) + " (" + key + ")";
}

bool sameValue(const RecordField& field, const CharacterRecord& a, const CharacterRecord& b,
               int slot) {
  if (field.kind == FieldKind::Number) return field.get(a, slot) == field.get(b, slot);
  const std::span<const std::uint8_t> x = fieldBytes(field, a);
  return std::equal(x.begin(), x.end(), fieldBytes(field, b).begin());
}

}  // namespace

std::string recordName(int side, int number) {
  return "side " + std::to_string(side) + " #" + std::to_string(number);
}

std::string shownValue(const RecordField& field, const CharacterRecord& record, int slot) {
  switch (field.kind) {
    case FieldKind::Name: {
      const std::span<const std::uint8_t> bytes = fieldBytes(field, record);
      const std::string text = quotedText(decodeName(bytes));
      const std::string hex = inexactNameBytes(bytes);
      return hex.empty() ? text : text + " " + hex;
    }
    case FieldKind::Hex:
      return hexBytes(fieldBytes(field, record));
    case FieldKind::Number:
      break;
  }
  const int value = field.get(record, slot);
  if (field.otherKey == kSexWordKey)
    return withWords(value, sexWord(static_cast<std::uint8_t>(value)));
  if (field.otherKey == kSkillWordsKey) return withWords(value, skillWord(value));
  if (field.otherKey == kFormationWordsKey)
    return withWords(value, joinWords(formationWords(static_cast<std::uint16_t>(value))));
  return std::to_string(value);
}

std::vector<std::string> fieldChanges(int side, int number, const CharacterRecord& from,
                                      const CharacterRecord& to) {
  std::vector<std::string> lines;
  for (const RecordField& field : recordFields()) {
    for (int slot = 0; slot < field.slots; ++slot)
      if (!sameValue(field, from, to, slot)) {
        std::string& line = lines.emplace_back(recordName(side, number));
        line.append(" ").append(fieldName(field, slot)).append(": ");
        line.append(shownValue(field, from, slot)).append(kArrow);
        line.append(shownValue(field, to, slot));
      }
  }
  return lines;
}

std::vector<std::string> tableDifferences(int side, std::span<const CharacterRecord> from,
                                          int fromInUse, std::span<const CharacterRecord> to,
                                          int toInUse) {
  std::vector<std::string> lines;
  const int last = std::max(fromInUse, toInUse);
  for (int number = 1; number <= last; ++number) {
    const CharacterRecord& a = from[static_cast<std::size_t>(number - 1)];
    const CharacterRecord& b = to[static_cast<std::size_t>(number - 1)];
    const bool aEmpty = number > fromInUse;
    const bool bEmpty = number > toInUse;
    // An empty record has no fields, as in the dump: what its bytes still
    // hold is no difference.
    if (aEmpty != bEmpty) {
      lines.push_back(recordName(side, number) + " " + std::string(kEmptyKey) + ": " +
                      (aEmpty ? "true" : "false") + kArrow + (bEmpty ? "true" : "false"));
      continue;
    }
    const std::vector<std::string> fields = fieldChanges(side, number, a, b);
    lines.insert(lines.end(), fields.begin(), fields.end());
  }
  return lines;
}
