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

namespace {

// What a value given under a key's slot is to the quick look.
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

struct SlotRole {
  Role role = Role::Full;
  // A number read straight from its bytes: their place in the record and
  // their count, 1 or 2; 0 for a number read through the field.
  std::uint8_t width = 0;
  std::uint16_t at = 0;
  int slot = 0;
  const RecordField* field = nullptr;
  std::uint64_t written = 0;  // Plain and Hex: the field's bit among those written
};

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

// The bytes of a number field's slot, when its accessor reads the value as
// they hold it (an unsigned number of one or two bytes), else none: tried
// on records that hold a few values that tell the ways of reading apart.
std::uint8_t widthRead(const RecordField& field, int slot) {
  if (field.kind != FieldKind::Number || (field.size != 1 && field.size != 2)) return 0;
  const std::size_t at = field.offset + static_cast<std::size_t>(slot) * field.size;
  constexpr std::uint16_t kTried[] = {0x00, 0x01, 0x55,   0x7F,   0x80,   0xAA,
                                      0xFE, 0xFF, 0x0100, 0x1234, 0x8000, 0xFFFF};
  for (const std::uint16_t value : kTried) {
    if (field.size == 1 && value > 0xFF) break;
    CharacterRecord record{};
    auto* bytes = reinterpret_cast<std::uint8_t*>(&record) + at;
    if (field.size == 1) {
      *bytes = static_cast<std::uint8_t>(value);
    } else {
      std::memcpy(bytes, &value, sizeof value);
    }
    if (field.get(record, slot) != value) return 0;
  }
  return static_cast<std::uint8_t>(field.size);
}

// The role of every key slot, by its number (firstSlotNumber).
const std::vector<SlotRole>& slotRoles() {
  static const std::vector<SlotRole> roles = [] {
    std::vector<SlotRole> all;
    auto assign = [&](std::string_view key, int slots, SlotRole role) {
      const auto first = static_cast<std::size_t>(firstSlotNumber(key));
      all.resize(std::max(all.size(), first + static_cast<std::size_t>(slots)));
      for (int slot = 0; slot < slots; ++slot) {
        SlotRole& each = all[first + static_cast<std::size_t>(slot)];
        each = {role.role, 0, 0, slot, role.field, role.written};
        if (role.field == nullptr) continue;
        each.width = widthRead(*role.field, slot);
        each.at = static_cast<std::uint16_t>(role.field->offset +
                                             static_cast<std::size_t>(slot) * role.field->size);
      }
    };
    for (std::string_view key : {kSideKey, kNumberKey, kEmptyKey}) assign(key, 1, {Role::Row});
    const std::span<const RecordField> fields = recordFields();
    for (std::size_t place = 0; place < fields.size(); ++place) {
      const RecordField& field = fields[place];
      Role own = ownRole(field);
      // A field past the bits of Written is left to editRecord.
      if ((own == Role::Plain || own == Role::Hex) && place >= kWrittenBits) own = Role::Full;
      assign(field.key, field.slots,
             {own, 0, 0, 0, &field, place < kWrittenBits ? Written{1} << place : 0});
      if (!field.otherKey.empty())
        assign(field.otherKey, field.slots, {otherRole(field), 0, 0, 0, &field});
    }
    return all;
  }();
  return roles;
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
std::span<const std::uint8_t> bytesOf(const RecordField& field, const CharacterRecord& record) {
  return {reinterpret_cast<const std::uint8_t*>(&record) + field.offset, field.size};
}

// The number the record holds in the slot, from its bytes where the
// accessor would read them as they are. Inline: it is asked of every
// number.
[[gnu::always_inline]] inline int heldNumber(const SlotRole& at, const CharacterRecord& record) {
  const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(&record) + at.at;
  if (at.width == 1) return *bytes;
  if (at.width == 2) {
    std::uint16_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }
  return at.field->get(record, at.slot);
}

// Whether the value leaves the row to the quick look: it is the record's,
// or taken into edited. A plain number or opaque bytes that the record holds
// are written back over one given before for the same field, so that of a
// key given twice the last counts, as in editRecord; a value of the other
// kinds changes nothing.
bool takes(const SlotRole& at, std::string_view text, const CharacterRecord& old,
           CharacterRecord& edited, Written& written) {
  const RecordField* field = at.field;  // none for the row's keys and Full
  switch (at.role) {
    case Role::Row:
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
      const std::span<const std::uint8_t> held = bytesOf(*field, old);
      if (!hexGives(text, held)) {
        written |= at.written;
        return parseHex(text, field->bytes(edited));
      }
      if ((written & at.written) != 0)
        std::copy(held.begin(), held.end(),
                  reinterpret_cast<std::uint8_t*>(&edited) + field->offset);
      return true;
    }
    case Role::NameText:
      return decodesTo(bytesOf(*field, old), text);
    case Role::NameBytes:
      return hexGives(text, bytesOf(*field, old));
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
  const SlotRole* const roles = slotRoles().data();
  edited = old;
  Written written = 0;
  for (const GivenValue& value : row.values)
    if (!takes(roles[value.number()], value.text, old, edited, written)) return false;
  return true;
}
