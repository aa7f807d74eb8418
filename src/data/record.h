// One character record as the game files hold it: a 31-byte part in
// section A and a 38-byte part in section B, decoded field by field.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kSectionAPartSize = 31;
constexpr int kSectionBPartSize = 38;
constexpr int kNameKanjiSize = 8;
constexpr int kNameKanaSize = 10;
constexpr int kSkillSlots = 6;
constexpr std::uint8_t kNoSkill = 255;
constexpr std::uint8_t kNoParent = 255;
// ageCode holds kAgeBase - age; an age below 0 gives a code above kAgeBase.
constexpr int kAgeBase = 84;
constexpr std::uint8_t kFemaleBit = 0x40;  // in sexCode

struct CharacterRecord {
  // Section A.
  std::uint8_t opaqueA0[4];
  std::uint16_t fame;
  std::uint8_t opaqueA6[2];
  std::uint16_t soldiers;
  std::uint8_t opaqueA10;
  std::uint8_t opaqueA11;
  std::uint8_t war;
  std::uint8_t intellect;
  std::uint8_t politics;
  std::uint8_t charm;
  std::uint8_t opaqueA16[6];
  std::uint8_t opaqueA22;
  std::uint8_t opaqueA23[8];
  // Section B.
  std::uint8_t nameKanji[kNameKanjiSize];  // first byte 0: the record is empty
  std::uint8_t opaqueB8;
  std::uint8_t nameKana[kNameKanaSize];
  std::uint8_t opaqueB19;
  std::uint8_t compatibility;
  std::uint8_t ageCode;  // 84 - age, modulo 256
  std::uint8_t opaqueB22;
  std::uint8_t acquisitionType;
  std::uint8_t skills[kSkillSlots];
  std::uint8_t faceNo;
  std::uint8_t faceBank;
  std::uint8_t parentFaceNo;
  std::uint8_t parentFaceBank;
  std::uint8_t opaqueB34;
  std::uint8_t sexCode;  // bit 6 set: female
  std::uint16_t formations;

  bool operator==(const CharacterRecord&) const = default;
};

void decodeSectionA(const std::uint8_t* part, CharacterRecord& record);
void encodeSectionA(const CharacterRecord& record, std::uint8_t* part);
void decodeSectionB(const std::uint8_t* part, CharacterRecord& record);
void encodeSectionB(const CharacterRecord& record, std::uint8_t* part);

// Whether count records hold the same bytes as count others, padding
// included: a quick first look for tables that are mostly unchanged.
// Records that differ only in padding are equal all the same (==).
bool sameRecordBytes(const CharacterRecord* one, const CharacterRecord* other, std::size_t count);

inline bool isEmptyRecord(const CharacterRecord& record) { return record.nameKanji[0] == 0; }
