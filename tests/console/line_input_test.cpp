// Number words and the echoed, editable input line behind readNumber and
// readTextLine.
#include "console/line_input.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/console.h"
#include "console/memory_backend.h"
#include "support/keys.h"

namespace {

// Its lead byte 88 and trail byte 9F must be stored, echoed and erased together, which the editing
// cases below rely on.
const std::string kAa = "\x88\x9f";  // 亜, a double-byte character

// An empty value means the word is refused, whether it is malformed or out of the 32-bit range;
// the caller cannot tell which.
struct WordCase {
  std::string word;
  std::optional<std::int32_t> value;
};

class NumberWords : public testing::TestWithParam<WordCase> {};

TEST_P(NumberWords, Parse) {
  EXPECT_EQ(parseNumberWord(GetParam().word), GetParam().value)
      << "word '" << GetParam().word << "'";
}

// Both ends of the 32-bit range are accepted and the next value beyond each is refused. The
// negative end has a magnitude one larger than the positive end, so the sign must count in the
// range check. The twenty-digit word is too large even for 64 bits, so overflow has to be noticed
// while the digits are being read.
INSTANTIATE_TEST_SUITE_P(Decimal, NumberWords,
                         testing::Values(WordCase{"0", 0}, WordCase{"42", 42}, WordCase{"+42", 42},
                                         WordCase{"-42", -42}, WordCase{"0042", 42},
                                         WordCase{"-0", 0}, WordCase{"2147483647", INT32_MAX},
                                         WordCase{"-2147483648", INT32_MIN},
                                         WordCase{"2147483648", std::nullopt},
                                         WordCase{"-2147483649", std::nullopt},
                                         WordCase{"99999999999999999999", std::nullopt}));

// Hexadecimal words fill the 32 bits as a pattern, so $80000000 is the smallest integer and
// $FFFFFFFF is -1. The limit is on the value, not on the digit count: $000000001 has nine digits
// and is 1, while $123456789 needs more than 32 bits. A sign may stand before the $ but not after
// it.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, NumberWords,
    testing::Values(WordCase{"$ff", 255}, WordCase{"$FF", 255}, WordCase{"$7FFFFFFF", INT32_MAX},
                    WordCase{"$80000000", INT32_MIN}, WordCase{"$FFFFFFFF", -1},
                    WordCase{"-$10", -16}, WordCase{"+$a", 10}, WordCase{"$00000001", 1},
                    WordCase{"$000000001", 1}, WordCase{"$123456789", std::nullopt},
                    WordCase{"$", std::nullopt}, WordCase{"$fg", std::nullopt},
                    WordCase{"$-1", std::nullopt}));

// At most one sign is allowed, and it must be followed by digits. One stray character refuses the
// whole word, so 12a does not count as 12.
INSTANTIATE_TEST_SUITE_P(NotANumber, NumberWords,
                         testing::Values(WordCase{"", std::nullopt}, WordCase{"+", std::nullopt},
                                         WordCase{"-", std::nullopt}, WordCase{"12a", std::nullopt},
                                         WordCase{"a", std::nullopt}, WordCase{"1-2", std::nullopt},
                                         WordCase{"--1", std::nullopt},
                                         WordCase{"+-1", std::nullopt},
                                         WordCase{"1.5", std::nullopt},
                                         WordCase{kAa, std::nullopt}));

class ReadNumber : public testing::Test {
 protected:
  void SetUp() override { startConsole(keys); }
  // Columns count from 1 as on the screen, while substr counts from 0.
  std::string row(int screenRow, int column = 1, std::size_t length = 12) const {
    return consoleScreen().rowBytes(screenRow).substr(static_cast<std::size_t>(column - 1), length);
  }
  MemoryBackend keys;
};

TEST_F(ReadNumber, EchoesTheLineAndEndsItWithCrLf) {
  writeText("N:");
  keys.type(keyBytes("42", kKeyReturn));
  EXPECT_EQ(readNumber().number, 42);
  EXPECT_EQ(row(1, 1, 5), "N:42 ");
  EXPECT_EQ(cursorColumnInWindow(), 1);
  EXPECT_EQ(cursorRowInWindow(), 2);
}

// The whole line is taken from the keyboard at the first call, and its unread words are kept for
// later calls. A prompt can therefore be answered without any key being read.
TEST_F(ReadNumber, TwoNumbersOnOneLineAnswerTwoPrompts) {
  keys.type(keyBytes(" 12   -34 ", kKeyReturn));
  EXPECT_EQ(readNumber().number, 12);
  EXPECT_EQ(keys.keysLeft(), 0u);
  EXPECT_EQ(readNumber().number, -34);  // from the same line: the script is empty
  keys.type(keyBytes('5', kKeyReturn));
  EXPECT_EQ(readNumber().number, 5);  // the blank rest of the line is skipped
}

TEST_F(ReadNumber, BlankLinesAreSkippedAndEchoed) {
  keys.type(keyBytes(kKeyReturn, "   ", kKeyReturn, kKeyTab, " 7", kKeyReturn));
  EXPECT_EQ(readNumber().number, 7);
  // Three lines end with RETURN, two blank and one with the number, and each moves the cursor
  // down, from row 1 to row 4.
  EXPECT_EQ(cursorRowInWindow(), 4);
  EXPECT_EQ(row(3, 1, 3), " 7 ");  // the TAB is no printable key
}

// The 9 after the bad word must not answer the next prompt, so that prompt reads a new line and
// gets 8.
TEST_F(ReadNumber, NotANumberDropsTheRestOfItsLine) {
  keys.type(keyBytes("12a 9", kKeyReturn, '8', kKeyReturn));
  EXPECT_EQ(readNumber().number, std::nullopt);
  EXPECT_EQ(readNumber().number, 8);
  EXPECT_EQ(keys.keysLeft(), 0u);
}

// Words are judged one at a time as they are asked for: 3 is returned before x is looked at, and x
// then takes the 4 with it.
TEST_F(ReadNumber, GoodWordBeforeABadOneStillCounts) {
  keys.type(keyBytes("3 x 4", kKeyReturn, '6', kKeyReturn));
  EXPECT_EQ(readNumber().number, 3);
  EXPECT_EQ(readNumber().number, std::nullopt);
  EXPECT_EQ(readNumber().number, 6);
}

struct EditCase {
  std::string name;
  std::string keys;
  std::int32_t value;
  // The trailing blanks are part of the check: they show that erased characters are gone from the
  // screen and not just from the value.
  std::string echoed;  // row 1 from column 1 after the line
};

class LineEditing : public testing::TestWithParam<EditCase> {};

TEST_P(LineEditing, ValueAndEcho) {
  MemoryBackend keys;
  startConsole(keys);
  keys.type(GetParam().keys);
  EXPECT_EQ(readNumber().number, GetParam().value);
  EXPECT_EQ(consoleScreen().rowBytes(1).substr(0, GetParam().echoed.size()), GetParam().echoed);
}

// The line holds 126 bytes. With 124 spaces the digits 1 and 2 fill it and the 3 is refused,
// giving 12. With 125 spaces one byte is free, too few for the pair, which is refused whole, and
// the 5 then takes that byte. A lead byte followed by a key that cannot be its trail is dropped,
// but the key itself is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineEditing,
    testing::Values(
        EditCase{"BackspaceErasesTheLastByte", keyBytes("12", kKeyBs, '3', kKeyReturn), 13, "13  "},
        EditCase{"BackspaceErasesADoubleByteCharacter", keyBytes('1', kAa, kKeyBs, '2', kKeyReturn),
                 12, "12   "},
        EditCase{"BackspaceOnAnEmptyLineDoesNothing", keyBytes(kKeyBs, kKeyBs, '5', kKeyReturn), 5,
                 "5 "},
        EditCase{"EscapeErasesTheWholeLine", keyBytes("99 ", kAa, kKeyEsc, '7', kKeyReturn), 7,
                 "7      "},
        EditCase{"KeyWithoutACharacterIsIgnored", keyBytes('4', codeKey(kKeyUp), '2', kKeyReturn),
                 42, "42 "},
        EditCase{"OtherControlKeysAreIgnored", keyBytes('\x01', '6', '\x1f', '1', kKeyReturn), 61,
                 "61 "},
        EditCase{"LeadKeyWithoutTrailIsDropped", keyBytes('\x88', '5', kKeyReturn), 5, "5 "},
        EditCase{"LineHoldsAtMost126Bytes",
                 keyBytes(repeatedKey(124, kKeySpace), "123", kKeyReturn), 12,
                 std::string(80, ' ')},
        EditCase{"APairThatDoesNotFitIsRefused",
                 keyBytes(repeatedKey(125, kKeySpace), kAa, '5', kKeyReturn), 5,
                 std::string(80, ' ')}),
    [](const auto& testInfo) { return testInfo.param.name; });

// Window row 21 is screen row 23, the bottom of the window. RETURN scrolls the prompt up to row 22
// and leaves the cursor on the bottom row; row 24 lies outside the window and is untouched.
TEST_F(ReadNumber, ReturnOnTheWindowsBottomRowScrolls) {
  setWindow(1, 3, 80, 23);
  moveCursor(1, 21);
  writeText("N:");
  keys.type(keyBytes('5', kKeyReturn));
  EXPECT_EQ(readNumber().number, 5);
  EXPECT_EQ(row(22, 1, 4), "N:5 ");
  EXPECT_EQ(row(23, 1, 4), "    ");
  EXPECT_EQ(row(24, 1, 4), "    ");
  EXPECT_EQ(cursorRowInWindow(), 21);
  EXPECT_EQ(cursorColumnInWindow(), 1);
}

TEST_F(ReadNumber, FullLineEchoWrapsAndStopsAtTheLimit) {
  keys.type(keyBytes(repeatedKey(124, kKeySpace), "123", kKeyReturn));
  EXPECT_EQ(readNumber().number, 12);
  // With 80 columns to a row, bytes 81 to 126 stand in row 2. The 1 is byte 125 and the 2 byte
  // 126, so they are in columns 45 and 46, and column 47 stays blank.
  EXPECT_EQ(row(2, 44, 4), " 12 ");  // the 3 found the line full
}

// The window spans screen columns 11 to 20 and the input starts at 19, so the 3 wraps to the
// second row. The two backspaces must step back over that edge, after which the 4 replaces the 2
// in column 20.
TEST_F(ReadNumber, BackspaceErasesAcrossTheWindowsRightEdge) {
  setWindow(11, 1, 20, 5);
  moveCursor(9, 1);
  keys.type(keyBytes("123", kKeyBs, kKeyBs, '4', kKeyReturn));
  EXPECT_EQ(readNumber().number, 14);
  EXPECT_EQ(row(1, 19, 2), "14");
  EXPECT_EQ(row(2, 11, 1), " ");
}

// The digits take columns 18 and 19, and the pair does not fit in column 20 alone, so it moves to
// the next row. Erasing it must return the cursor to column 20, where it stood before the pair;
// stepping back two columns would miss it.
TEST_F(ReadNumber, BackspaceErasesAPairMovedPastTheRightEdge) {
  setWindow(11, 1, 20, 5);
  moveCursor(8, 1);
  keys.type(keyBytes("12", kAa, kKeyBs, '3', kKeyReturn));
  EXPECT_EQ(readNumber().number, 123);
  EXPECT_EQ(row(1, 18, 3), "123");
  EXPECT_EQ(row(2, 11, 2), "  ");
}

TEST_F(ReadNumber, ResetLineInputForgetsTheRest) {
  keys.type(keyBytes("1 2", kKeyReturn, '3', kKeyReturn));
  EXPECT_EQ(readNumber().number, 1);
  // Without this call the 2 left from the first line would answer the next prompt.
  resetLineInput();
  EXPECT_EQ(readNumber().number, 3);
}

// ESC on an empty line leaves the prompt: no number, no CR LF; ESC after
// text erases the text first. A word that is no number is not a cancel.
TEST_F(ReadNumber, EscOnAnEmptyLineLeavesThePrompt) {
  // The number is empty in all four cases, so only the cancelled flag separates leaving the prompt
  // from typing a bad word.
  const struct {
    std::string keys;
    bool cancelled;
  } cases[] = {{keyBytes(kKeyEsc), true},
               {keyBytes("12", kAa, kKeyEsc, kKeyEsc), true},
               {keyBytes(kKeyBs, kKeyEsc), true},
               {keyBytes('x', kKeyReturn), false}};
  for (const auto& c : cases) {
    startConsole(keys);
    moveCursor(5, 2);
    keys.type(c.keys);
    const NumberInput input = readNumber();
    EXPECT_EQ(input.number, std::nullopt) << c.keys;
    EXPECT_EQ(input.cancelled, c.cancelled) << c.keys;
    EXPECT_EQ(keys.keysLeft(), 0u) << c.keys;
    // Erasing and leaving must put the cursor back where the prompt began. The bad word is
    // excluded because its RETURN has moved the cursor to the next line.
    if (c.cancelled) {
      EXPECT_EQ(cursorColumnInWindow(), 5) << c.keys;
      EXPECT_EQ(cursorRowInWindow(), 2) << c.keys;
      EXPECT_EQ(row(2, 5, 6), std::string(6, ' ')) << c.keys;
    }
  }
  // The next number comes from a new line.
  keys.type(keyBytes(kKeyEsc, '5', kKeyReturn));
  EXPECT_TRUE(readNumber().cancelled);
  EXPECT_EQ(readNumber().number, 5);
}

TEST_F(ReadNumber, TextLines) {
  struct Case {
    const char* what;
    std::string prefill;
    // Counted in bytes: a and one double-byte character fill 3, so the next pair and the b are
    // refused. A prefill is cut at a whole character, so two pairs in 3 bytes leave only the
    // first.
    std::size_t capacity;
    // Cancel leaves at the first ESC with the text still on the screen; EraseThenCancel spends one
    // ESC on erasing text and leaves only when the line is empty.
    LineEscape escape;
    std::string keys;
    std::optional<std::string> line;
    std::string echoed;  // row 1 from column 3, after "T:"
  };
  const std::string kIi = "\x88\xc9";  // 井
  const Case cases[] = {
      {"typed", "", 20, LineEscape::EraseThenCancel, keyBytes("ab", kAa, kKeyReturn), "ab" + kAa,
       "ab" + kAa + " "},
      {"prefill kept", kAa + "x", 8, LineEscape::Cancel, keyBytes(kKeyReturn), kAa + "x",
       kAa + "x "},
      {"prefill edited", kAa + kIi, 8, LineEscape::Cancel, keyBytes(kKeyBs, "y", kKeyReturn),
       kAa + "y", kAa + "y   "},
      {"capacity", "", 3, LineEscape::Cancel, keyBytes("a", kAa, kIi, "b", kKeyReturn), "a" + kAa,
       "a" + kAa + "  "},
      {"prefill beyond the capacity is cut", kAa + kIi, 3, LineEscape::Cancel, keyBytes(kKeyReturn),
       kAa, kAa + "  "},
      {"ESC cancels at once", "abc", 8, LineEscape::Cancel, keyBytes(kKeyEsc), std::nullopt, "abc"},
      {"ESC erases first", "abc", 8, LineEscape::EraseThenCancel,
       keyBytes(kKeyEsc, "d", kKeyReturn), "d", "d   "},
      {"ESC on an empty line cancels", "abc", 8, LineEscape::EraseThenCancel,
       keyBytes(kKeyEsc, kKeyEsc), std::nullopt, "   "},
      {"RETURN alone gives an empty line", "", 8, LineEscape::EraseThenCancel, keyBytes(kKeyReturn),
       "", "  "},
  };
  for (const Case& c : cases) {
    MemoryBackend typed;
    startConsole(typed);
    writeText("T:");
    typed.type(c.keys);
    const std::optional<TypedLine> line = readTextLine(c.prefill, c.capacity, c.escape);
    // A cancelled prompt gives no line at all, which differs from the empty line that RETURN alone
    // gives.
    EXPECT_EQ(line, c.line ? std::optional(TypedLine{*c.line}) : std::nullopt) << c.what;
    EXPECT_EQ(row(1, 3, c.echoed.size()), c.echoed) << c.what;
    EXPECT_EQ(typed.keysLeft(), 0u) << c.what;
  }
}

// The text prompt must not take the leftover 2 as its answer, and the number prompt after it must
// not find that 2 again.
TEST_F(ReadNumber, TextLineDropsTheRestOfANumberLine) {
  keys.type(keyBytes("1 2", kKeyReturn, "x", kKeyReturn, '3', kKeyReturn));
  EXPECT_EQ(readNumber().number, 1);
  EXPECT_EQ(readTextLine("", 8, LineEscape::EraseThenCancel), TypedLine{"x"});
  EXPECT_EQ(readNumber().number, 3);
}

// A character the old keyboard cannot type: a text line holds it as "?",
// erasable like any other, and gives the first one still there; a number
// line never sees it.
TEST_F(ReadNumber, CharactersWithoutAShiftJisForm) {
  struct Case {
    const char* what;
    std::size_t capacity;
    // Typed bytes and untypable characters are separate alternatives because they enter the script
    // through different calls, in the order listed.
    std::vector<std::variant<std::string, char32_t>> keys;
    TypedLine line;
    std::string echoed;
  };
  // The reported character follows the text: once its question mark is erased, or when a full line
  // refused it, none is reported. A question mark takes one byte of the capacity, and a waiting
  // lead byte is dropped when such a character arrives.
  const Case cases[] = {
      {"between letters", 8, {"a", U'😀', "b\r"}, {"a?b", U'😀'}, "a?b"},
      {"the first of two",
       8,
       {std::string(kAa), U'𠮷', U'😀', "\r"},
       {kAa + "??", U'𠮷'},
       kAa + "??"},
      {"erased", 8, {"a", U'😀', "\bb\r"}, {"ab"}, "ab "},
      {"erased with the line", 8, {U'😀', "\x1b", "c\r"}, {"c"}, "c "},
      {"no room left", 2, {"ab", U'😀', "\r"}, {"ab"}, "ab "},
      {"after a lead byte without its trail", 8, {"\x88", U'😀', "\r"}, {"?", U'😀'}, "? "},
  };
  for (const Case& c : cases) {
    MemoryBackend typed;
    startConsole(typed);
    writeText("T:");
    for (const auto& key : c.keys) {
      if (const auto* bytes = std::get_if<std::string>(&key))
        typed.type(*bytes);
      else
        typed.typeUntypable(std::get<char32_t>(key));
    }
    EXPECT_EQ(readTextLine("", c.capacity, LineEscape::EraseThenCancel), c.line) << c.what;
    EXPECT_EQ(row(1, 3, c.echoed.size()), c.echoed) << c.what;
    EXPECT_EQ(typed.keysLeft(), 0u) << c.what;
  }
  startConsole(keys);
  keys.type("1");
  keys.typeUntypable(U'😀');
  keys.type("2\r");
  // The number reader skips the character without echoing a question mark, so the 1 and 2 join
  // into 12.
  EXPECT_EQ(readNumber().number, 12);
  EXPECT_EQ(row(1, 1, 3), "12 ");
}

// The line has no RETURN, so the digits alone must not be returned as a number; the reader asks
// for another key and the empty script throws.
TEST_F(ReadNumber, RunsOutOfKeysRatherThanHanging) {
  keys.type("12");
  EXPECT_THROW(readNumber(), KeyScriptExhausted);
}

}  // namespace
