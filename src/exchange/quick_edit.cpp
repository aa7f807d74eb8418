// Applying the values of a row that changes little of a record in use.
#include "exchange/quick_edit.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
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

// The role of every key slot, by its number (firstSlotNumber).
const std::vector<SlotRole>& slotRoles() {
  static const std::vector<SlotRole> roles = [] {
    std::vector<SlotRole> all;
    auto assign = [&](std::string_view key, int slots, SlotRole role) {
      const auto first = static_cast<std::size_t>(firstSlotNumber(key));
      all.resize(std::max(all.size(), first + static_cast<std::size_t>(slots)));
      for (int slot = 0; slot < slots; ++slot)
        all[first + static_cast<std::size_t>(slot)] = {role.role, slot, role.field, role.written};
    };
    for (std::string_view key : {kSideKey, kNumberKey, kEmptyKey}) assign(key, 1, {Role::Row});
    const std::span<const RecordField> fields = recordFields();
    for (std::size_t place = 0; place < fields.size(); ++place) {
      const RecordField& field = fields[place];
      Role own = ownRole(field);
      // A field past the bits of Written is left to editRecord.
      if ((own == Role::Plain || own == Role::Hex) && place >= kWrittenBits) own = Role::Full;
      assign(field.key, field.slots,
             {own, 0, &field, place < kWrittenBits ? Written{1} << place : 0});
      if (!field.otherKey.empty())
        assign(field.otherKey, field.slots, {otherRole(field), 0, &field});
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
      const int held = field->get(old, at.slot);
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
      return givesNumber(text, field->get(old, at.slot));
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
      return text == skillWord(field->get(old, at.slot));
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
  const std::vector<SlotRole>& roles = slotRoles();
  edited = old;
  Written written = 0;
  for (const GivenValue& value : row.values)
    if (!takes(roles[static_cast<std::size_t>(value.number())], value.text, old, edited, written))
      return false;
  return true;
}
