// Applying the values of a row that changes little of a record in use.
#include "exchange/quick_edit.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "data/fields.h"
#include "exchange/keys.h"
#include "exchange/names.h"
#include "exchange/record_editor.h"
#include "exchange/words.h"

// What a value given under a key slot is to the quick look: its role, and
// where the record holds it.
struct QuickSlot {
  enum class Role : std::uint8_t {
    Row,             // side, number, empty: the plan's
    Plain,           // a number that nothing else depends on: taken when in range
    Held,            // a code, a face or a bank: must be the record's
    Hex,             // opaque bytes: taken when hex
    NameText,        // must decode from the record's bytes
    NameBytes,       // must be the record's bytes
    SexWord,         // must be the record's sex
    SkillWord,       // must be the name of the record's code
    FormationWords,  // must be the record's formations as the dump writes them
    Full,            // left to editRecord
  };
  Role role = Role::Full;
  int slot = 0;
  std::size_t offset = 0;  // the slot's first byte in a CharacterRecord
  const RecordField* field = nullptr;
  std::uint64_t written = 0;  // Plain and Hex: the field's bit among those written
};

namespace {

using Role = QuickSlot::Role;

// The fields that a row has written into edited so far, one bit each.
using Written = std::uint64_t;
constexpr std::size_t kWrittenBits = 64;

bool isFace(const RecordField& field) {
  return field.key == "faceNo" || field.key == "faceBank" || field.key == "parentFaceNo" ||
         field.key == "parentFaceBank";
}

Role otherRole(const RecordField& field) {
  if (field.kind == FieldKind::Name) return Role::NameBytes;
  if (field.otherKey == kSexWordKey) return Role::SexWord;
  if (field.otherKey == kSkillWordsKey) return Role::SkillWord;
  if (field.otherKey == kFormationWordsKey) return Role::FormationWords;
  return Role::Full;
}

Role ownRole(const RecordField& field) {
  switch (field.kind) {
    case FieldKind::Name:
      return Role::NameText;
    case FieldKind::Hex:
      return Role::Hex;
    case FieldKind::Number:
      break;
  }
  return field.otherKey.empty() && !isFace(field) ? Role::Plain : Role::Held;
}

const std::uint8_t* bytesAt(const CharacterRecord& record, std::size_t offset) {
  return reinterpret_cast<const std::uint8_t*>(&record) + offset;
}

// The terms of a key's slots, at their numbers in all; field is none for
// the row's keys.
void assignSlots(std::vector<QuickSlot>& all, std::string_view key, int count, Role role,
                 const RecordField* field, Written written) {
  const auto first = static_cast<std::size_t>(firstSlotNumber(key));
  all.resize(std::max(all.size(), first + static_cast<std::size_t>(count)));
  for (int slot = 0; slot < count; ++slot) {
    QuickSlot& at = all[first + static_cast<std::size_t>(slot)];
    at = {role, slot, 0, field, written};
    if (field != nullptr) at.offset = field->offset + static_cast<std::size_t>(slot) * field->size;
  }
}

// Every key slot's terms, by its number (firstSlotNumber).
const std::vector<QuickSlot>& quickSlots() {
  static const std::vector<QuickSlot> slots = [] {
    std::vector<QuickSlot> all;
    for (std::string_view key : {kSideKey, kNumberKey, kEmptyKey})
      assignSlots(all, key, 1, Role::Row, nullptr, 0);
    const std::span<const RecordField> fields = recordFields();
    for (std::size_t place = 0; place < fields.size(); ++place) {
      const RecordField& field = fields[place];
      Role own = ownRole(field);
      // A field past the bits of Written is left to editRecord.
      if ((own == Role::Plain || own == Role::Hex) && place >= kWrittenBits) own = Role::Full;
      assignSlots(all, field.key, field.slots, own, &field,
                  place < kWrittenBits ? Written{1} << place : 0);
      if (!field.otherKey.empty())
        assignSlots(all, field.otherKey, field.slots, otherRole(field), &field, 0);
    }
    return all;
  }();
  return slots;
}

// A number as the dump writes it: an optional minus and one to nine digits.
// Any other text, which wholeNumber may read all the same, leaves the row
// to editRecord.
bool dumpedNumber(std::string_view text, int& value) {
  const char* at = text.data();
  const char* const end = at + text.size();
  const bool negative = at != end && *at == '-';
  if (negative) ++at;
  if (at == end || end - at > 9) return false;
  int read = 0;
  for (; at != end; ++at) {
    const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
    if (digit > 9) return false;
    read = read * 10 + static_cast<int>(digit);
  }
  value = negative ? -read : read;
  return true;
}

// Up to three characters and their count in one word, so that a short
// text is compared at once; longer texts are all ~0.
constexpr std::uint32_t packed(std::string_view text) {
  auto at = [&](std::size_t k) { return std::uint32_t{static_cast<unsigned char>(text[k])}; };
  switch (text.size()) {
    case 1:
      return 1u << 24 | at(0);
    case 2:
      return 2u << 24 | at(0) << 8 | at(1);
    case 3:
      return 3u << 24 | at(0) << 16 | at(1) << 8 | at(2);
    default:
      return ~0u;
  }
}

// The decimal digits of 0 to 255, packed: the dump writes most of a
// record's numbers so.
constexpr std::array<std::uint32_t, 256> kByteDigits = [] {
  std::array<std::uint32_t, 256> all{};
  for (std::size_t value = 0; value < all.size(); ++value) {
    char digits[3] = {};
    std::size_t size = 0;
    for (std::size_t rest = value; size == 0 || rest != 0; rest /= 10) ++size;
    std::size_t rest = value;
    for (std::size_t at = size; at-- > 0; rest /= 10)
      digits[at] = static_cast<char>('0' + rest % 10);
    all[value] = packed(std::string_view(digits, size));
  }
  return all;
}();

// Whether text gives the value: the digits the dump writes for it, or any
// other number of that value. Inline: it is asked of every number.
[[gnu::always_inline]] inline bool givesNumber(std::string_view text, int value) {
  if (static_cast<unsigned>(value) < kByteDigits.size() &&
      packed(text) == kByteDigits[static_cast<unsigned>(value)])
    return true;
  int read = 0;
  return dumpedNumber(text, read) && read == value;
}

// The bytes of a name or opaque field, found by their place in the record
// rather than through the field's accessor.
std::span<const std::uint8_t> bytesOf(const QuickSlot& at, const CharacterRecord& record) {
  return {bytesAt(record, at.offset), at.field->size};
}

// A number slot's value in the record.
int heldNumber(const QuickSlot& at, const CharacterRecord& record) {
  return at.field->get(record, at.slot);
}

// Whether the value leaves the row to the quick look: it is the record's,
// or taken into edited. A plain number or opaque bytes that the record holds
// are written back over one given before for the same field, so that of a
// key given twice the last counts, as in editRecord; a value of the other
// kinds changes nothing. A row's own key is noted among keys, when given.
// Inline: it is asked of every value.
[[gnu::always_inline]] inline bool takes(const QuickSlot& at, const GivenValue& given,
                                         const CharacterRecord& old, CharacterRecord& edited,
                                         Written& written, RowKeys* keys) {
  const std::string_view text = given.text;
  const RecordField* field = at.field;  // none for the row's keys and Full
  switch (at.role) {
    case Role::Row:
      if (keys != nullptr) noteRowKey(*keys, given);
      return true;
    case Role::Plain: {
      const int held = heldNumber(at, old);
      if (givesNumber(text, held)) {
        if ((written & at.written) != 0) field->set(edited, at.slot, held);
        return true;
      }
      int value = 0;
      if (!dumpedNumber(text, value) || !acceptsValue(*field, value)) return false;
      field->set(edited, at.slot, value);
      written |= at.written;
      return true;
    }
    case Role::Held: {
      return givesNumber(text, heldNumber(at, old));
    }
    case Role::Hex: {
      const std::span<const std::uint8_t> held = bytesOf(at, old);
      if (!hexGives(text, held)) {
        written |= at.written;
        return parseHex(text, field->bytes(edited));
      }
      if ((written & at.written) != 0)
        std::copy(held.begin(), held.end(), reinterpret_cast<std::uint8_t*>(&edited) + at.offset);
      return true;
    }
    case Role::NameText:
      return decodesTo(bytesOf(at, old), text);
    case Role::NameBytes:
      return hexGives(text, bytesOf(at, old));
    case Role::SexWord:
      return text == sexWord(old.sexCode);
    case Role::SkillWord:
      return text == skillWord(heldNumber(at, old));
    case Role::FormationWords:
      return isFormationText(text, old.formations);
    case Role::Full:
      break;
  }
  return false;
}

}  // namespace

bool quickEdit(const CharacterRecord& old, const RowEdit& row, CharacterRecord& edited) {
  if (isEmptyRecord(old)) return false;
  edited = old;
  Written written = 0;
  for (const GivenValue& value : row.values) {
    const QuickSlot* const at = value.name->quick;
    if (at == nullptr || !takes(*at, value, old, edited, written, nullptr)) return false;
  }
  return true;
}

RowLook lookAtRest(const RowEdit& row, std::size_t first, const RowKeys& keys,
                   const CharacterRecord* old, CharacterRecord& edited) {
  RowLook look{keys};
  const GivenValue* at = row.values.data() + first;
  const GivenValue* const end = row.values.data() + row.values.size();
  bool taking = old != nullptr && !isEmptyRecord(*old);
  if (taking) {
    edited = *old;
    Written written = 0;
    for (; at != end; ++at) {
      const QuickSlot* const slot = at->name->quick;
      if (slot == nullptr || !takes(*slot, *at, *old, edited, written, &look.keys)) {
        taking = false;
        break;
      }
    }
  }
  // The keys of the values that the quick look did not come to.
  addRowKeys(look.keys, {at, end});
  // A key given again after the fields' values names another record.
  look.looked = old != nullptr && look.keys.side == keys.side && look.keys.number == keys.number;
  look.quick = look.looked && taking;
  return look;
}

const QuickSlot* quickSlotOf(int number) {
  static const QuickSlot kFull{};
  const std::vector<QuickSlot>& slots = quickSlots();
  return number >= 0 && static_cast<std::size_t>(number) < slots.size()
             ? &slots[static_cast<std::size_t>(number)]
             : &kFull;
}
