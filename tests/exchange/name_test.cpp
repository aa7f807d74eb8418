// Name bytes to UTF-8 for the dump: blanks, trimming, and placeholders for
// everything that is not a printable character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/names.h"

namespace {

const std::string kBad = "\xEF\xBF\xBD";  // U+FFFD

struct NameCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
  std::string expected;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

class DecodeName : public testing::TestWithParam<NameCase> {};

TEST_P(DecodeName, GivesTheExpectedText) {
  const NameCase& c = GetParam();
  EXPECT_EQ(decodeName(c.bytes), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Names, DecodeName,
    testing::Values(
        NameCase{"kanji padded with 0 bytes", {0x95, 0x90, 0x8F, 0xAB, 0, 0, 0, 0}, "武将"},
        NameCase{"0 bytes inside are blanks", {0x8A, 0xD6, 0, 0, 0x89, 0x48, 0, 0}, "関  羽"},
        NameCase{"leading 0 byte kept as a blank", {0, 0x41, 0x42}, " AB"},
        NameCase{"ASCII blanks at the end trimmed too", {0x41, 0x20, 0x20, 0}, "A"},
        NameCase{"all zero: empty", {0, 0, 0, 0, 0, 0, 0, 0}, ""},
        NameCase{"half-width katakana, one byte each", {0xB1, 0xB2, 0xDF}, "ｱｲﾟ"},
        NameCase{"5C and 7E stay ASCII", {0x5C, 0x7E}, "\\~"},
        NameCase{"ideographic space is a character, not a blank", {0x81, 0x40}, "\xE3\x80\x80"},
        NameCase{"control bytes",
                 {0x41, 0x01, 0x1B, 0x0D, 0x0A, 0x7F, 0x42},
                 "A" + kBad + kBad + kBad + kBad + kBad + "B"},
        NameCase{"undefined single bytes",
                 {0x80, 0xA0, 0xFD, 0xFE, 0xFF},
                 kBad + kBad + kBad + kBad + kBad},
        NameCase{"a pair that does not decode, one mark per byte",
                 {0x85, 0x40, 0x41},
                 kBad + kBad + "A"},
        NameCase{"user-defined row", {0xF0, 0x40}, kBad + kBad},
        NameCase{"lone lead byte at the end", {0x41, 0x81}, "A" + kBad},
        NameCase{
            "lead byte before a byte that cannot trail", {0x81, 0x1B, 0x41}, kBad + kBad + "A"},
        NameCase{"lead byte before a blank", {0x95, 0x00, 0x41}, kBad + " A"}));

TEST(DecodeNameBytes, NoByteOfTheResultIsAControlByte) {
  // Every byte value, alone and as the first of a pair with every other.
  for (int first = 1; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(first),
                                     static_cast<std::uint8_t>(second)};
      for (char c : decodeName(bytes))
        ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << first << " " << second;
    }
  }
}

}  // namespace
