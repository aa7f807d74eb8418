// Change lines.
#include "exchange/changes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>

#include "exchange/keys.h"
#include "exchange/names.h"
#include "exchange/small_numbers.h"
#include "exchange/words.h"

namespace {

constexpr char kArrow[] = " \xE2\x86\x92 ";  // " → "
// More than an int's digits and sign.
constexpr std::size_t kNumberRoom = 16;

// value's digits written at at, in room for kNumberRoom; the end.
char* writeNumber(char* at, int value) {
  if (value < 0 || static_cast<std::size_t>(value) >= kSmallNumbers)
    return std::to_chars(at, at + kNumberRoom, value).ptr;
  const std::string_view digits = smallNumber(static_cast<std::size_t>(value));
  std::memcpy(at, digits.data(), 3);
  return at + digits.size();
}

void appendNumber(std::string& text, int value) {
  char digits[kNumberRoom];
  text.append(digits, writeNumber(digits, value));
}

void appendWords(std::string& text, std::string_view words) {
  if (!words.empty()) text.append(" ").append(words);
}

// Room for "side 1 #12" with any two ints.
constexpr std::size_t kRecordNameRoom = 8 + 2 * kNumberRoom;

// "side 1 #12" written at at, up to kRecordNameRoom bytes; the end.
char* writeRecordName(char* at, int side, int number) {
  at = std::copy_n("side ", 5, at);
  at = writeNumber(at, side);
  at = std::copy_n(" #", 2, at);
  return writeNumber(at, number);
}

void appendRecordName(std::string& text, int side, int number) {
  char name[kRecordNameRoom];
  text.append(name, writeRecordName(name, side, number));
}

// "武力 (war)", "技能 (skill3)", "opaqueA0".
void appendFieldName(std::string& text, const RecordField& field, int slot) {
  if (!field.label.empty()) text.append(field.label).append(" (");
  if (field.slots > 1)
    text.append(skillColumn(slot));
  else
    text.append(field.key);
  if (!field.label.empty()) text.append(")");
}

void appendShownValue(std::string& text, const RecordField& field, const CharacterRecord& record,
                      int slot) {
  switch (field.kind) {
    case FieldKind::Name: {
      const std::span<const std::uint8_t> bytes = fieldBytes(field, record);
      text.append(quotedText(decodeName(bytes)));
      appendWords(text, inexactNameBytes(bytes));
      return;
    }
    case FieldKind::Hex:
      text.append(hexBytes(fieldBytes(field, record)));
      return;
    case FieldKind::Number:
      break;
  }
  const int value = field.get(record, slot);
  appendNumber(text, value);
  if (field.otherKey == kSexWordKey)
    appendWords(text, sexWord(static_cast<std::uint8_t>(value)));
  else if (field.otherKey == kSkillWordsKey)
    appendWords(text, skillWord(value));
  else if (field.otherKey == kFormationWordsKey)
    appendWords(text, joinWords(formationWords(static_cast<std::uint16_t>(value))));
}

// The field slots in dump order, and the slot that each byte of a
// CharacterRecord belongs to: the padding belongs to none.
class SlotTable {
 public:
  struct Slot {
    const RecordField* field;
    int slot;
    std::string heading;  // " 武力 (war): ", the part of each change line after the record
  };
  static constexpr std::uint8_t kNoSlot = 0xFF;
  // Each slot has bytes of its own, so that there are no more slots than
  // bytes.
  static constexpr std::size_t kSlotWords = (sizeof(CharacterRecord) + 63) / 64;
  using SlotBits = std::array<std::uint64_t, kSlotWords>;

  SlotTable() {
    slotOfByte_.fill(kNoSlot);
    for (const RecordField& field : recordFields())
      for (int slot = 0; slot < field.slots; ++slot) {
        const std::size_t first = field.offset + static_cast<std::size_t>(slot) * field.size;
        for (std::size_t at = first; at < first + field.size; ++at)
          slotOfByte_[at] = static_cast<std::uint8_t>(slots_.size());
        std::string heading = " ";
        appendFieldName(heading, field, slot);
        slots_.push_back({&field, slot, heading.append(": ")});
      }
  }

  const Slot& slot(std::size_t index) const { return slots_[index]; }

  // The slots in which the two records differ, one bit each.
  SlotBits differingSlots(const CharacterRecord& a, const CharacterRecord& b) const {
    SlotBits bits{};
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    // Word by word, and byte by byte only in a word that differs; the last
    // word ends with the record and may cover bytes seen before.
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    for (std::size_t start = 0; start < sizeof(CharacterRecord); start += kWord) {
      const std::size_t at = std::min(start, sizeof(CharacterRecord) - kWord);
      std::uint64_t one = 0;
      std::uint64_t other = 0;
      std::memcpy(&one, x + at, kWord);
      std::memcpy(&other, y + at, kWord);
      if (one == other) continue;
      for (std::size_t byte = at; byte < at + kWord; ++byte) {
        const std::uint8_t index = slotOfByte_[byte];
        if (x[byte] != y[byte] && index != kNoSlot)
          bits[index / 64] |= std::uint64_t{1} << (index % 64);
      }
    }
    return bits;
  }

 private:
  std::vector<Slot> slots_;
  std::array<std::uint8_t, sizeof(CharacterRecord)> slotOfByte_{};
};

const SlotTable& slotTable() {
  static const SlotTable table;
  return table;
}

}  // namespace

std::string recordName(int side, int number) {
  std::string name;
  appendRecordName(name, side, number);
  return name;
}

std::string shownValue(const RecordField& field, const CharacterRecord& record, int slot) {
  std::string shown;
  appendShownValue(shown, field, record, slot);
  return shown;
}

void appendFieldChanges(std::string& lines, int side, int number, const CharacterRecord& from,
                        const CharacterRecord& to) {
  const SlotTable& table = slotTable();
  const SlotTable::SlotBits differing = table.differingSlots(from, to);
  char record[kRecordNameRoom];  // "side 1 #12", once for the record's lines
  std::size_t recordSize = 0;
  for (std::size_t word = 0; word < differing.size(); ++word)
    for (std::uint64_t bits = differing[word]; bits != 0; bits &= bits - 1) {
      const SlotTable::Slot& changed =
          table.slot(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
      if (recordSize == 0)
        recordSize = static_cast<std::size_t>(writeRecordName(record, side, number) - record);
      const RecordField& field = *changed.field;
      const std::size_t start = lines.size();
      if (field.kind == FieldKind::Number && field.otherKey.empty()) {
        // A number without words, most of an import's changes: the line
        // written in place, in room for its longest.
        lines.resize(start + recordSize + changed.heading.size() + 2 * kNumberRoom + sizeof kArrow);
        char* end = std::copy_n(record, recordSize, lines.data() + start);
        end = std::copy_n(changed.heading.data(), changed.heading.size(), end);
        end = writeNumber(end, field.get(from, changed.slot));
        end = std::copy_n(kArrow, sizeof kArrow - 1, end);
        end = writeNumber(end, field.get(to, changed.slot));
        *end++ = '\n';
        lines.resize(static_cast<std::size_t>(end - lines.data()));
        continue;
      }
      lines.append(record, recordSize).append(changed.heading);
      appendShownValue(lines, field, from, changed.slot);
      lines.append(kArrow);
      appendShownValue(lines, field, to, changed.slot);
      lines.push_back('\n');
    }
}

std::string tableDifferences(int side, std::span<const CharacterRecord> from, int fromInUse,
                             std::span<const CharacterRecord> to, int toInUse) {
  std::string lines;
  const int last = std::max(fromInUse, toInUse);
  for (int number = 1; number <= last; ++number) {
    const CharacterRecord& a = from[static_cast<std::size_t>(number - 1)];
    const CharacterRecord& b = to[static_cast<std::size_t>(number - 1)];
    const bool aEmpty = number > fromInUse;
    const bool bEmpty = number > toInUse;
    // An empty record has no fields, as in the dump: what its bytes still
    // hold is no difference.
    if (aEmpty != bEmpty) {
      appendRecordName(lines, side, number);
      lines.append(" ").append(kEmptyKey).append(": ").append(aEmpty ? "true" : "false");
      lines.append(kArrow).append(bEmpty ? "true" : "false").append("\n");
      continue;
    }
    appendFieldChanges(lines, side, number, a, b);
  }
  return lines;
}
