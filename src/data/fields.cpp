// The field table.
#include "data/fields.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace {

// The extra int is the slot, which a single-valued field has no use for; it stays so that the
// function fits RecordField::get. Each member named in the table gets an instance of its own, so a
// plain function pointer is enough to reach it.
template <auto member>
int getMember(const CharacterRecord& record, int) {
  return record.*member;
}

// The counterpart of getMember, stored in RecordField::set. It does no range check, so the value
// has to pass acceptsValue first.
template <auto member>
void setMember(CharacterRecord& record, int, int value) {
  using Value = std::remove_reference_t<decltype(record.*member)>;
  // The cast keeps only the low bits that the member can hold: 256 put into a one-byte member
  // would be stored as 0.
  record.*member = static_cast<Value>(value);
}

// Gives a view into the record itself, not a copy: writing through it changes the record, and it
// must not outlive the record.
template <auto member>
std::span<std::uint8_t> bytesOf(CharacterRecord& record) {
  // The choice has to be made at compile time, because the address of an array member is not a
  // byte pointer and the second branch would not compile for it. A lone byte becomes a span of
  // length 1.
  if constexpr (std::is_array_v<std::remove_reference_t<decltype(record.*member)>>)
    return std::span<std::uint8_t>(record.*member);
  else
    return std::span<std::uint8_t>(&(record.*member), 1);
}

// The record stores the age as a distance below kAgeBase, so a higher code means a younger age:
// code 0 reads as kAgeBase, code 254 as -170.
int getAge(const CharacterRecord& record, int) { return kAgeBase - record.ageCode; }
void setAge(CharacterRecord& record, int, int age) {
  // The same subtraction undoes getAge. An age outside kAgeRange would wrap in the byte and read
  // back as another age.
  record.ageCode = static_cast<std::uint8_t>(kAgeBase - age);
}
// Slots count from 0 to kSkillSlots - 1, and neither skill accessor checks them.
int getSkill(const CharacterRecord& record, int slot) {
  return record.skills[static_cast<std::size_t>(slot)];
}
void setSkill(CharacterRecord& record, int slot, int value) {
  record.skills[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(value);
}

// A range of one value, the "no parent" mark, which lies outside kFaceBankRange and so must be
// accepted separately.
constexpr ValueRange kNone{kNoParent, kNoParent};

// For an array member this is the whole array, which suits names and opaque bytes with their
// single slot. The skills entry gives the size of one element by hand instead.
template <auto member>
constexpr std::size_t kSizeOf = sizeof(std::declval<CharacterRecord&>().*member);

// offset is the member's offsetof: a member pointer does not give it.
template <auto member, std::size_t offset>
constexpr RecordField number(std::string_view key, std::string_view label, ValueRange accepted,
                             ValueRange orAccepted = kNoRange, std::string_view otherKey = {}) {
  // Without a second range, kNoRange fills the place; its low exceeds its high, so it holds
  // nothing.
  return {key,
          label,
          FieldKind::Number,
          otherKey,
          1,
          {accepted, orAccepted},
          getMember<member>,
          setMember<member>,
          nullptr,
          nullptr,
          offset,
          kSizeOf<member>};
}

// Name fields have no get or set, so callers must look at kind before calling through a pointer.
template <auto member, std::size_t offset>
constexpr RecordField name(std::string_view key, std::string_view label, std::string_view bytesKey,
                           NameCheck check) {
  return {key,     label,   FieldKind::Name, bytesKey, 1,      {kNoRange, kNoRange},
          nullptr, nullptr, bytesOf<member>, check,    offset, kSizeOf<member>};
}

template <auto member, std::size_t offset>
constexpr RecordField opaque(std::string_view key) {
  return {key,     {},      FieldKind::Hex,  {},      1,      {kNoRange, kNoRange},
          nullptr, nullptr, bytesOf<member>, nullptr, offset, kSizeOf<member>};
}

using R = CharacterRecord;

// Each entry names its member twice, and the compiler does not notice if the two differ, so change
// both together. The order here is the order of the dump. The parent's face number needs no kNone,
// since 255 already lies in kFaceBank1Range.
const RecordField kFields[] = {
    name<&R::nameKanji, offsetof(R, nameKanji)>("nameKanji", "名前(漢)", "nameKanjiBytes",
                                                checkKanjiName),
    name<&R::nameKana, offsetof(R, nameKana)>("nameKana", "名前(仮)", "nameKanaBytes",
                                              checkKanaName),
    // The low bits the sex editor draws; bit 7 it never sets.
    number<&R::sexCode, offsetof(R, sexCode)>(
        "sexCode", "性別", kSexCodeLowRange,
        {kFemaleBit + kSexCodeLowRange.low, kFemaleBit + kSexCodeLowRange.high}, kSexWordKey),
    number<&R::compatibility, offsetof(R, compatibility)>("compatibility", "相性",
                                                          kCompatibilityRange),
    {"age",
     "年齢",
     FieldKind::Number,
     {},
     1,
     {kAgeRange, kNoRange},
     getAge,
     setAge,
     nullptr,
     nullptr,
     offsetof(R, ageCode),
     sizeof(R::ageCode)},
    number<&R::soldiers, offsetof(R, soldiers)>("soldiers", "兵士", kSoldiersRange),
    number<&R::fame, offsetof(R, fame)>("fame", "勇名", kFameRange),
    number<&R::war, offsetof(R, war)>("war", "武力", kAbilityRange),
    number<&R::intellect, offsetof(R, intellect)>("intellect", "知力", kAbilityRange),
    number<&R::politics, offsetof(R, politics)>("politics", "政治", kAbilityRange),
    number<&R::charm, offsetof(R, charm)>("charm", "魅力", kAbilityRange),
    // A parent is a record's face, or 255,255 for none.
    number<&R::parentFaceNo, offsetof(R, parentFaceNo)>("parentFaceNo", "親", kFaceBank2Range,
                                                        kFaceBank1Range),
    number<&R::parentFaceBank, offsetof(R, parentFaceBank)>("parentFaceBank", "親", kFaceBankRange,
                                                            kNone),
    number<&R::faceNo, offsetof(R, faceNo)>("faceNo", "顔", kFaceBank2Range, kFaceBank1Range),
    number<&R::faceBank, offsetof(R, faceBank)>("faceBank", "顔", kFaceBankRange),
    number<&R::acquisitionType, offsetof(R, acquisitionType)>("acquisitionType", "能力習得タイプ",
                                                              kAcquisitionTypeRange),
    {"skillCodes",
     "技能",
     FieldKind::Number,
     kSkillWordsKey,
     kSkillSlots,
     {kSkillRange, {kNoSkill, kNoSkill}},
     getSkill,
     setSkill,
     nullptr,
     nullptr,
     offsetof(R, skills),
     sizeof(R::skills[0])},
    number<&R::formations, offsetof(R, formations)>("formationBits", "陣形", kFormationBitsRange,
                                                    kNoRange, kFormationWordsKey),
    opaque<&R::opaqueA0, offsetof(R, opaqueA0)>("opaqueA0"),
    opaque<&R::opaqueA6, offsetof(R, opaqueA6)>("opaqueA6"),
    opaque<&R::opaqueA10, offsetof(R, opaqueA10)>("opaqueA10"),
    opaque<&R::opaqueA11, offsetof(R, opaqueA11)>("opaqueA11"),
    opaque<&R::opaqueA16, offsetof(R, opaqueA16)>("opaqueA16"),
    opaque<&R::opaqueA22, offsetof(R, opaqueA22)>("opaqueA22"),
    opaque<&R::opaqueA23, offsetof(R, opaqueA23)>("opaqueA23"),
    opaque<&R::opaqueB8, offsetof(R, opaqueB8)>("opaqueB8"),
    opaque<&R::opaqueB19, offsetof(R, opaqueB19)>("opaqueB19"),
    opaque<&R::opaqueB22, offsetof(R, opaqueB22)>("opaqueB22"),
    opaque<&R::opaqueB34, offsetof(R, opaqueB34)>("opaqueB34"),
};

}  // namespace

// Numbers 221 to 249 lie between the two banks and are refused.
bool isFaceNumber(int faceNo) {
  return kFaceBank2Range.holds(faceNo) || kFaceBank1Range.holds(faceNo);
}

// Any number outside 250 to 255 gives bank 2, even one that is no face, so check isFaceNumber
// first. For 255 the result is 1, not the 255 that marks a missing parent.
std::uint8_t faceBankOf(int faceNo) { return kFaceBank1Range.holds(faceNo) ? 1 : 2; }

std::span<const RecordField> recordFields() { return kFields; }

// Compares main keys only: "sexCode" is found, while its otherKey "sex" gives nullptr. The pointer
// refers to the static table and stays valid.
const RecordField* findRecordField(std::string_view key) {
  for (const RecordField& field : kFields)
    if (field.key == key) return &field;
  return nullptr;
}

// Judges one slot's value by itself; whether a face number and its bank agree is not examined.
// Name and Hex fields have two empty ranges and accept no number.
bool acceptsValue(const RecordField& field, long long value) {
  return field.accepted[0].holds(value) || field.accepted[1].holds(value);
}

// For Name and Hex fields only, as bytes is null in a Number field.
std::span<const std::uint8_t> fieldBytes(const RecordField& field, const CharacterRecord& record) {
  // The accessor only points into the record; nothing is written through it.
  return field.bytes(const_cast<CharacterRecord&>(record));
}
