// UTF-8 decoding and the inert text for the terminal's title and status row.
#include "console/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, DecodesValidTextAndReplacesEachBadByte) {
  struct DecodeCase {
    std::string text;
    std::u32string characters;
  };
  const DecodeCase cases[] = {
      {"aZ", U"aZ"},
      {"\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", U"é日😀"},
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"\xC0\xAF", U"??"},            // overlong "/"
      {"\xE0\x80\xAF", U"???"},       // overlong again
      {"\xED\xA0\x80", U"???"},       // a surrogate
      {"\xF4\x90\x80\x80", U"????"},  // past U+10FFFF
      {"\xE6\x97", U"??"},            // cut short
      {"\xE6\x97z", U"??z"},          // cut short by an ASCII byte
      {"\x9B\xFF", U"??"},            // stray continuation, never a lead
  };
  for (const DecodeCase& c : cases)
    EXPECT_EQ(decodeUtf8(c.text, U'?'), c.characters) << testing::PrintToString(c.text);
}

TEST(Utf8, FindsTheFirstByteThatBeginsNoValidSequence) {
  struct FirstCase {
    std::string text;
    std::size_t offset;
  };
  const FirstCase cases[] = {
      {"", std::string::npos},
      {"a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", std::string::npos},
      {"ab\xC0\xAF", 2},                // overlong
      {"\xE6\x97\xA5\xED\xA0\x80", 3},  // a surrogate after a valid character
      {"abc\xE6\x97", 3},               // cut short at the end
      {"\xC3\xA9\x9B", 2},              // stray continuation
      {"\x82\xA0", 0},                  // Shift-JIS
  };
  for (const FirstCase& c : cases)
    EXPECT_EQ(firstInvalidUtf8(c.text), c.offset) << testing::PrintToString(c.text);
}

TEST(Utf8, EncodingRoundTripsEveryLength) {
  for (const char32_t character : {U'a', U'é', U'日', U'😀'})
    EXPECT_EQ(decodeUtf8(utf8Of(character), U'?'), std::u32string(1, character));
}

TEST(Utf8, InertTextHasNoControlCharacterLeft) {
  struct InertCase {
    std::string text;
    std::string inert;
  };
  const InertCase cases[] = {
      {"kvdata.q8 *", "kvdata.q8 *"},
      {"\xE6\xAD\xA6\xE5\xB0\x86", "\xE6\xAD\xA6\xE5\xB0\x86"},  // 武将
      {"a\x1b]2;x\x07z", "a?]2;x?z"},                            // an OSC of its own
      {std::string("\0\t\r\n\x7f", 5), "?????"},
      {"\xC2\x9B"
       "31m",
       "?31m"},  // the C1 CSI as a character
      {"\x9B"
       "31m",
       "?31m"},                  // and as a raw byte
      {"\xC2\x85", "?"},         // C1 NEL
      {"\xC2\xA0", "\xC2\xA0"},  // no-break space is no control
  };
  for (const InertCase& c : cases)
    EXPECT_EQ(inertUtf8(c.text), c.inert) << testing::PrintToString(c.text);
}

}  // namespace
