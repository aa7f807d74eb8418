// Names between bytes and text: blanks, trimming and placeholders on the way
// out; the bytes of a text for its field, taken and turned as the name
// editor takes a typed line, or why it has none, on the way back; hex.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/record.h"
#include "exchange/names.h"

namespace {

// Checks the conversions between a name field's bytes and its text from two tables and a few
// sweeps. Each NameCase serves two tests, one holding decodeName to the table and one holding
// decodesTo to decodeName. Each EncodeCase expects either a full field of bytes or a problem from
// encodeName. The last tests cover isExactName, for names that survive the way out and back, and
// the pair hexBytes and parseHex. This constant is the mark decodeName puts in place of a byte it
// cannot show, three bytes long in UTF-8.
const std::string kBad = "\xEF\xBF\xBD";  // U+FFFD

struct NameCase {
  const char* what;
  // The raw field with its padding: 95 90 8F AB and four 0 bytes give 武将, the 0 bytes at the end
  // being trimmed.
  std::vector<std::uint8_t> bytes;
  std::string expected;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

class DecodeName : public testing::TestWithParam<NameCase> {};

TEST_P(DecodeName, GivesTheExpectedText) {
  const NameCase& c = GetParam();
  EXPECT_EQ(decodeName(c.bytes), c.expected) << c.what;
}

// The comparison that builds no text answers as comparing decodeName's
// text would, for the text itself and for texts a byte or a blank off it,
// or with the last byte changed.
TEST_P(DecodeName, IsComparedWithATextAsItsDecodedText) {
  // The variants are built from the table's text, but the expected answer comes from decodeName on
  // each round, so the two functions are held to each other.
  const NameCase& c = GetParam();
  const std::string text = c.expected;
  // Some entries can coincide or even match, as "A" does where the name itself is A. That does no
  // harm, since the loop asks for equal answers and not for false ones.
  std::vector<std::string> near{text, text + " ", text + "A", " " + text, text + kBad, "", "A"};
  // For an empty text size() - 1 would wrap around, substr(1) would throw and back() would be
  // undefined.
  if (!text.empty()) {
    // Cuts bytes, not characters: 武将 has six bytes, so this leaves five and a broken last
    // character, which must not count as equal.
    near.push_back(text.substr(0, text.size() - 1));
    near.push_back(text.substr(1));
    std::string lastChanged = text;
    // Keeps the length, so a comparison that looks only at lengths or at the first bytes is
    // caught.
    ++lastChanged.back();
    near.push_back(lastChanged);
  }
  for (const std::string& other : near)
    EXPECT_EQ(decodesTo(c.bytes, other), decodeName(c.bytes) == other)
        << c.what << ": \"" << other << "\"";
}

// Bad bytes are marked one by one, and a blank is never swallowed by a lead byte before it: 95 00
// 41 gives one mark, a blank and A. In 81 1B 41 the second byte is a control byte and gets a mark
// of its own.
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
    // Starts at 0 so that each first byte is also tried with nothing but padding after it.
    for (int second = 0; second < 256; ++second) {
      const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(first),
                                     static_cast<std::uint8_t>(second)};
      // The cast to unsigned char is needed where char is signed: the bytes of any multi-byte
      // character would be negative there and pass for control bytes.
      for (char c : decodeName(bytes))
        ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << first << " " << second;
    }
  }
}

// Either bytes or problem is filled, never both. Even the empty name has bytes, eight zeros, so
// empty bytes always mean a refusal.
struct EncodeCase {
  const char* what;
  std::string text;
  bool kana;                        // the kana name's field, else the kanji name's
  std::vector<std::uint8_t> bytes;  // empty when there is a problem
  std::string problem;
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.what; }

class EncodeName : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeName, GivesTheBytesOrTheProblem) {
  const EncodeCase& c = GetParam();
  // Rule and size are chosen together, as they belong to the same field: ten bytes for the kana
  // name, eight for the kanji name.
  const EncodedName name = c.kana ? encodeName(c.text, checkKanaName, kNameKanaSize)
                                  : encodeName(c.text, checkKanjiName, kNameKanjiSize);
  // Both parts are compared in each case, so a refusal that still hands out bytes fails too.
  EXPECT_EQ(name.bytes, c.bytes);
  EXPECT_EQ(name.problem, c.problem);
}

// ｱｲｳｴｵｶｷｸｹｺ
const std::vector<std::uint8_t> kTenKana = {0xB1, 0xB2, 0xB3, 0xB4, 0xB5,
                                            0xB6, 0xB7, 0xB8, 0xB9, 0xBA};
// Begins with a blank because the quoted name goes in front of it. "A " is such a name: its blank
// would be trimmed on decoding and come back as "A".
const std::string kNotReadBack =
    " would not read back as written (a control character, a blank at the end or a character "
    "the roster cannot show); give its bytes in hex instead";

// Room is counted in bytes after turning. Nine half-width kana leave one byte of ten, but ガ turns
// into two, B6 DE, so it is refused and named as typed. がぎ becomes B6 DE B7 DE and six 0 bytes.
INSTANTIATE_TEST_SUITE_P(
    Texts, EncodeName,
    testing::Values(
        EncodeCase{"padded with 0 bytes", "武将", false, {0x95, 0x90, 0x8F, 0xAB, 0, 0, 0, 0}, ""},
        EncodeCase{"exactly the field", "ｱｲｳｴｵｶｷｸｹｺ", true, kTenKana, ""},
        EncodeCase{"a blank inside is a blank byte",
                   "A B",
                   true,
                   {0x41, 0x20, 0x42, 0, 0, 0, 0, 0, 0, 0},
                   ""},
        EncodeCase{"the empty name", "", false, {0, 0, 0, 0, 0, 0, 0, 0}, ""},
        EncodeCase{"hiragana as half-width katakana, a voiced kana and its mark",
                   "がぎ",
                   true,
                   {0xB6, 0xDE, 0xB7, 0xDE, 0, 0, 0, 0, 0, 0},
                   ""},
        EncodeCase{"ten full-width katakana fill the field once turned", "アイウエオカキクケコ",
                   true, kTenKana, ""},
        EncodeCase{
            "too long", "関羽関羽関", false, {}, "\"関\" does not fit: 4 double-byte at most"},
        EncodeCase{"a voiced kana whose mark does not fit",
                   "ｱｲｳｴｵｶｷｸｹガ",
                   true,
                   {},
                   "\"ガ\" does not fit: 10 half-width at most"},
        EncodeCase{
            "a kanji in the kana name", "漢字", true, {}, "\"漢\" has no half-width katakana form"},
        EncodeCase{"a letter in the kanji name",
                   "ABCD",
                   false,
                   {},
                   "\"A\" is not a double-byte character"},
        EncodeCase{"half-width kana in the kanji name",
                   "関ｱｲｳ",
                   false,
                   {},
                   "\"ｱ\" is not a double-byte character"},
        EncodeCase{"no Shift-JIS form", "A\u00E9", true, {}, "\"U+00E9\" has no Shift-JIS form"},
        EncodeCase{"a placeholder", kBad, false, {}, "\"U+FFFD\" has no Shift-JIS form"},
        EncodeCase{"a blank at the end", "A ", true, {}, "\"A \"" + kNotReadBack},
        EncodeCase{"a control character", "A\x1B", true, {}, "\"A\\u001b\"" + kNotReadBack},
        EncodeCase{"a user-defined character the roster cannot show",
                   "\uE000",
                   false,
                   {},
                   "\"\uE000\"" + kNotReadBack}));

// A name is exact when encoding its text gives the same bytes. 41 20 42 00 reads as "A B" and is
// padded back to itself, while 00 41 42 reads as " AB" and would come back as 20 41 42.
TEST(ExactName, IsAnyNameWhoseTextGivesItsBytesBack) {
  const std::vector<std::vector<std::uint8_t>> exact = {
      {0x95, 0x90, 0x8F, 0xAB, 0, 0, 0, 0}, {0, 0, 0, 0}, {0x41, 0x20, 0x42, 0}};
  const std::vector<std::vector<std::uint8_t>> lossy = {
      {0x8A, 0xD6, 0, 0, 0x89, 0x48, 0, 0},  // 0 bytes inside read as blanks
      {0x41, 0x20, 0, 0},                    // a trailing blank
      {0x41, 0x01, 0, 0},                    // a control byte
      {0x41, 0x81},                          // a lone lead byte
      {0x85, 0x40},                          // a pair that does not decode
      {0, 0x41, 0x42}};                      // a 0 byte in front
  for (const auto& bytes : exact) EXPECT_TRUE(isExactName(bytes)) << hexBytes(bytes);
  for (const auto& bytes : lossy) EXPECT_FALSE(isExactName(bytes)) << hexBytes(bytes);
}

TEST(Hex, ReadsBackWhatItWrites) {
  const std::vector<std::uint8_t> bytes = {0x00, 0x0A, 0xF0, 0xFF};
  EXPECT_EQ(hexBytes(bytes), "000AF0FF");
  // Sized beforehand because parseHex fills the buffer it is given: four bytes call for exactly
  // eight digits.
  std::vector<std::uint8_t> parsed(4);
  // Lower and upper case are mixed on purpose; hexBytes itself writes upper case.
  EXPECT_TRUE(parseHex("000af0FF", parsed));
  EXPECT_EQ(parsed, bytes);
  // "+00AF0FF" has the right length, so it is refused for its sign, which common number parsers
  // would accept.
  for (const char* bad : {"000AF0F", "000AF0FFF", "000AF0FG", "+00AF0FF", ""})
    EXPECT_FALSE(parseHex(bad, parsed)) << bad;
}

}  // namespace
