// A record's two parts: every byte kept through decoding and encoding, and
// the fields at their offsets.
#include "data/record.h"

#include <gtest/gtest.h>

#include <string>

#include "support/data_files.h"

namespace {

// Checks the decoders and encoders of CharacterRecord in two ways. The round trip over twenty
// seeds shows that no byte is lost, but a decoder and an encoder that agree on a wrong offset
// would still pass it. The second test therefore decodes bytes set by hand and names the field
// each value must reach.
TEST(Record, EncodeDecodeRoundTripKeepsEveryByte) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    const std::string a = patternBytes(kSectionAPartSize, seed);
    const std::string b = patternBytes(kSectionBPartSize, seed + 100);
    CharacterRecord record{};
    decodeSectionA(reinterpret_cast<const std::uint8_t*>(a.data()), record);
    decodeSectionB(reinterpret_cast<const std::uint8_t*>(b.data()), record);
    std::uint8_t outA[kSectionAPartSize], outB[kSectionBPartSize];
    encodeSectionA(record, outA);
    encodeSectionB(record, outB);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(outA), sizeof outA), a);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(outB), sizeof outB), b);
  }
}

// Little-endian words and the field order of both parts.
TEST(Record, FieldsSitAtTheirOffsets) {
  std::uint8_t a[kSectionAPartSize] = {};
  std::uint8_t b[kSectionBPartSize] = {};
  // Low byte first: 0x34 at 4 and 0x12 at 5 make fame 0x1234, where the other order would give
  // 0x3412.
  a[4] = 0x34;
  a[5] = 0x12;
  a[8] = 0x78;
  a[9] = 0x56;
  a[12] = 90;
  a[15] = 77;
  b[0] = 0x8C;
  b[20] = 42;
  b[21] = 64;
  b[23] = 3;
  b[24] = 11;
  // Last of the six skills bytes at 24 to 29, hence skills[5] below; 255 also shows that the byte
  // is kept unsigned.
  b[29] = 255;
  b[30] = 17;
  b[31] = 2;
  b[32] = 255;
  b[35] = 0x40;
  b[36] = 0x01;
  b[37] = 0x10;
  CharacterRecord r{};
  decodeSectionA(a, r);
  decodeSectionB(b, r);
  EXPECT_EQ(r.fame, 0x1234);
  EXPECT_EQ(r.soldiers, 0x5678);
  EXPECT_EQ(r.war, 90);
  EXPECT_EQ(r.charm, 77);
  EXPECT_EQ(r.nameKanji[0], 0x8C);
  EXPECT_EQ(r.compatibility, 42);
  EXPECT_EQ(r.ageCode, 64);
  EXPECT_EQ(r.acquisitionType, 3);
  EXPECT_EQ(r.skills[0], 11);
  EXPECT_EQ(r.skills[5], 255);
  EXPECT_EQ(r.faceNo, 17);
  EXPECT_EQ(r.faceBank, 2);
  EXPECT_EQ(r.parentFaceNo, 255);
  EXPECT_EQ(r.sexCode, 0x40);
  EXPECT_EQ(r.formations, 0x1001);
}

}  // namespace
