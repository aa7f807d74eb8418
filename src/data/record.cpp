// Field-by-field decoding and encoding of the two parts of a record.
#include "data/record.h"

#include <cstring>

namespace {

// Reads the fields of a part in file order; the same walk writes them back.
class PartReader {
 public:
  // Each read moves at_ past its field, so the order of the calls alone decides which bytes a
  // field gets. No end is kept: part must point to a whole part of its section.
  explicit PartReader(const std::uint8_t* part) : at_(part) {}
  void bytes(std::uint8_t* field, int count) {
    std::memcpy(field, at_, static_cast<std::size_t>(count));
    at_ += count;
  }
  void byte(std::uint8_t& field) { field = *at_++; }
  void word(std::uint16_t& field) {
    // Low byte first, whatever the machine's own order: 0x34 0x12 in the file gives 0x1234.
    field = static_cast<std::uint16_t>(at_[0] | (at_[1] << 8));
    at_ += 2;
  }

 private:
  const std::uint8_t* at_;
};

// Offers the same method names as PartReader but takes its fields as values or const pointers, so
// one walk compiles with either class, and with a const record when encoding.
class PartWriter {
 public:
  explicit PartWriter(std::uint8_t* part) : at_(part) {}
  void bytes(const std::uint8_t* field, int count) {
    std::memcpy(at_, field, static_cast<std::size_t>(count));
    at_ += count;
  }
  void byte(std::uint8_t field) { *at_++ = field; }
  void word(std::uint16_t field) {
    *at_++ = static_cast<std::uint8_t>(field & 0xFF);
    *at_++ = static_cast<std::uint8_t>(field >> 8);
  }

 private:
  std::uint8_t* at_;
};

// One walk over the section-A fields, for reading and for writing.
template <typename Walker, typename Record>
void walkSectionA(Walker& w, Record& r) {
  // The sizes must add up to kSectionAPartSize: 10 bytes up to soldiers, 6 single bytes, then 6 +
  // 1 + 8, which makes 31. A field added, moved or resized here shifts all that follow it, in
  // reading and writing alike.
  w.bytes(r.opaqueA0, 4);
  w.word(r.fame);
  w.bytes(r.opaqueA6, 2);
  w.word(r.soldiers);
  w.byte(r.opaqueA10);
  w.byte(r.opaqueA11);
  w.byte(r.war);
  w.byte(r.intellect);
  w.byte(r.politics);
  w.byte(r.charm);
  w.bytes(r.opaqueA16, 6);
  w.byte(r.opaqueA22);
  w.bytes(r.opaqueA23, 8);
}

template <typename Walker, typename Record>
void walkSectionB(Walker& w, Record& r) {
  // Here the sum is kSectionBPartSize: 20 bytes through opaqueB19, 4 single bytes, 6 skills, 6
  // single bytes and the formations word, 38 in all.
  w.bytes(r.nameKanji, kNameKanjiSize);
  w.byte(r.opaqueB8);
  w.bytes(r.nameKana, kNameKanaSize);
  w.byte(r.opaqueB19);
  w.byte(r.compatibility);
  w.byte(r.ageCode);
  w.byte(r.opaqueB22);
  w.byte(r.acquisitionType);
  w.bytes(r.skills, kSkillSlots);
  w.byte(r.faceNo);
  w.byte(r.faceBank);
  w.byte(r.parentFaceNo);
  w.byte(r.parentFaceBank);
  w.byte(r.opaqueB34);
  w.byte(r.sexCode);
  w.word(r.formations);
}

}  // namespace

// Sets the section A fields only; the rest of record stays as it was until decodeSectionB fills
// it.
void decodeSectionA(const std::uint8_t* part, CharacterRecord& record) {
  PartReader reader(part);
  walkSectionA(reader, record);
}

void encodeSectionA(const CharacterRecord& record, std::uint8_t* part) {
  PartWriter writer(part);
  walkSectionA(writer, record);
}

void decodeSectionB(const std::uint8_t* part, CharacterRecord& record) {
  PartReader reader(part);
  walkSectionB(reader, record);
}

void encodeSectionB(const CharacterRecord& record, std::uint8_t* part) {
  PartWriter writer(part);
  walkSectionB(writer, record);
}

namespace {

// Plain memory, so that the padding of the records is compared knowingly.
bool sameBytes(const void* one, const void* other, std::size_t size) {
  return std::memcmp(one, other, size) == 0;
}

}  // namespace

bool sameRecordBytes(const CharacterRecord* one, const CharacterRecord* other, std::size_t count) {
  return sameBytes(one, other, count * sizeof(CharacterRecord));
}
