// The field table: every byte of a record belongs to exactly one field, and
// each field's accessors reach its own bytes.
#include "data/fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "support/session.h"

namespace {

constexpr int kRecordBytes = kSectionAPartSize + kSectionBPartSize;

TEST(RecordFields, CoverEveryByteOnce) {
  const std::string blank = recordBytes(CharacterRecord{});
  std::set<int> covered;
  for (const RecordField& field : recordFields()) {
    for (int slot = 0; slot < field.slots; ++slot) {
      CharacterRecord record{};
      changeSlot(record, field, slot);
      const std::string bytes = recordBytes(record);
      int changed = 0;
      for (int at = 0; at < kRecordBytes; ++at) {
        if (bytes[static_cast<std::size_t>(at)] == blank[static_cast<std::size_t>(at)]) continue;
        ++changed;
        EXPECT_TRUE(covered.insert(at).second) << field.key << " slot " << slot << " byte " << at;
      }
      EXPECT_GT(changed, 0) << field.key;
    }
  }
  EXPECT_EQ(covered.size(), std::size_t{kRecordBytes});
}

// The change lines compare records where offset and size say that a slot
// lies; a slot's accessors must reach those bytes and no others.
TEST(RecordFields, LieWhereTheirOffsetAndSizeSay) {
  for (const RecordField& field : recordFields()) {
    for (int slot = 0; slot < field.slots; ++slot) {
      CharacterRecord record;
      std::memset(&record, 0, sizeof record);
      CharacterRecord changed;
      std::memcpy(&changed, &record, sizeof record);
      changeSlot(changed, field, slot);
      const auto* before = reinterpret_cast<const unsigned char*>(&record);
      const auto* after = reinterpret_cast<const unsigned char*>(&changed);
      const std::size_t first = field.offset + static_cast<std::size_t>(slot) * field.size;
      for (std::size_t at = 0; at < sizeof record; ++at)
        EXPECT_EQ(before[at] != after[at], at >= first && at < first + field.size)
            << field.key << " slot " << slot << " byte " << at;
    }
  }
}

TEST(RecordFields, AreFoundByTheirKeys) {
  for (const RecordField& field : recordFields()) EXPECT_EQ(findRecordField(field.key), &field);
  EXPECT_EQ(findRecordField("sex"), nullptr);  // a word, not a field
}

TEST(FaceNumbers, HaveTheBankTheFaceEditorGives) {
  struct Face {
    int number;
    bool valid;
    std::uint8_t bank;
  };
  for (const Face& face : {Face{0, true, 2}, Face{220, true, 2}, Face{221, false, 2},
                           Face{249, false, 2}, Face{250, true, 1}, Face{255, true, 1}}) {
    EXPECT_EQ(isFaceNumber(face.number), face.valid) << face.number;
    if (face.valid) {
      EXPECT_EQ(faceBankOf(face.number), face.bank) << face.number;
    }
  }
}

}  // namespace
