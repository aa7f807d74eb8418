// Number words and the echoed, editable input line behind readNumber.
#include "console/line_input.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/memory_backend.h"

namespace {

const std::string kAa = "\x88\x9f";  // 亜, a double-byte character

struct WordCase {
  std::string word;
  std::optional<std::int32_t> value;
};

class NumberWords : public testing::TestWithParam<WordCase> {};

TEST_P(NumberWords, Parse) {
  EXPECT_EQ(parseNumberWord(GetParam().word), GetParam().value)
      << "word '" << GetParam().word << "'";
}

INSTANTIATE_TEST_SUITE_P(Decimal, NumberWords,
                         testing::Values(WordCase{"0", 0}, WordCase{"42", 42}, WordCase{"+42", 42},
                                         WordCase{"-42", -42}, WordCase{"0042", 42},
                                         WordCase{"-0", 0}, WordCase{"2147483647", INT32_MAX},
                                         WordCase{"-2147483648", INT32_MIN},
                                         WordCase{"2147483648", std::nullopt},
                                         WordCase{"-2147483649", std::nullopt},
                                         WordCase{"99999999999999999999", std::nullopt}));

INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, NumberWords,
    testing::Values(WordCase{"$ff", 255}, WordCase{"$FF", 255}, WordCase{"$7FFFFFFF", INT32_MAX},
                    WordCase{"$80000000", INT32_MIN}, WordCase{"$FFFFFFFF", -1},
                    WordCase{"-$10", -16}, WordCase{"+$a", 10}, WordCase{"$00000001", 1},
                    WordCase{"$000000001", 1}, WordCase{"$123456789", std::nullopt},
                    WordCase{"$", std::nullopt}, WordCase{"$fg", std::nullopt},
                    WordCase{"$-1", std::nullopt}));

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
  std::string row(int screenRow, int column = 1, std::size_t length = 12) const {
    return consoleScreen().rowBytes(screenRow).substr(static_cast<std::size_t>(column - 1), length);
  }
  MemoryBackend keys;
};

TEST_F(ReadNumber, EchoesTheLineAndEndsItWithCrLf) {
  writeText("N:");
  keys.type("42\r");
  EXPECT_EQ(readNumber(), 42);
  EXPECT_EQ(row(1, 1, 5), "N:42 ");
  EXPECT_EQ(cursorColumnInWindow(), 1);
  EXPECT_EQ(cursorRowInWindow(), 2);
}

TEST_F(ReadNumber, TwoNumbersOnOneLineAnswerTwoPrompts) {
  keys.type(" 12   -34 \r");
  EXPECT_EQ(readNumber(), 12);
  EXPECT_EQ(keys.keysLeft(), 0u);
  EXPECT_EQ(readNumber(), -34);  // from the same line: the script is empty
  keys.type("5\r");
  EXPECT_EQ(readNumber(), 5);  // the blank rest of the line is skipped
}

TEST_F(ReadNumber, BlankLinesAreSkippedAndEchoed) {
  keys.type("\r   \r\t 7\r");
  EXPECT_EQ(readNumber(), 7);
  EXPECT_EQ(cursorRowInWindow(), 4);
  EXPECT_EQ(row(3, 1, 3), " 7 ");  // the TAB is no printable key
}

TEST_F(ReadNumber, NotANumberDropsTheRestOfItsLine) {
  keys.type("12a 9\r8\r");
  EXPECT_EQ(readNumber(), std::nullopt);
  EXPECT_EQ(readNumber(), 8);
  EXPECT_EQ(keys.keysLeft(), 0u);
}

TEST_F(ReadNumber, GoodWordBeforeABadOneStillCounts) {
  keys.type("3 x 4\r6\r");
  EXPECT_EQ(readNumber(), 3);
  EXPECT_EQ(readNumber(), std::nullopt);
  EXPECT_EQ(readNumber(), 6);
}

struct EditCase {
  std::string name;
  std::string keys;
  std::int32_t value;
  std::string echoed;  // row 1 from column 1 after the line
};

class LineEditing : public testing::TestWithParam<EditCase> {};

TEST_P(LineEditing, ValueAndEcho) {
  MemoryBackend keys;
  startConsole(keys);
  keys.type(GetParam().keys);
  EXPECT_EQ(readNumber(), GetParam().value);
  EXPECT_EQ(consoleScreen().rowBytes(1).substr(0, GetParam().echoed.size()), GetParam().echoed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineEditing,
    testing::Values(EditCase{"BackspaceErasesTheLastByte", "12\b3\r", 13, "13  "},
                    EditCase{"BackspaceErasesADoubleByteCharacter", "1" + kAa + "\b2\r", 12,
                             "12   "},
                    EditCase{"BackspaceOnAnEmptyLineDoesNothing", "\b\b5\r", 5, "5 "},
                    EditCase{"EscapeErasesTheWholeLine",
                             "99 " + kAa +
                                 "\x1b"
                                 "7\r",
                             7, "7      "},
                    EditCase{"KeyWithoutACharacterIsIgnored",
                             std::string("4\0\x3a"
                                         "2\r",
                                         5),
                             42, "42 "},
                    EditCase{"OtherControlKeysAreIgnored",
                             "\x01"
                             "6\x1f"
                             "1\r",
                             61, "61 "},
                    EditCase{"LeadKeyWithoutTrailIsDropped",
                             "\x88"
                             "5\r",
                             5, "5 "},
                    EditCase{"LineHoldsAtMost126Bytes", std::string(124, ' ') + "123\r", 12,
                             std::string(80, ' ')},
                    EditCase{"APairThatDoesNotFitIsRefused", std::string(125, ' ') + kAa + "5\r", 5,
                             std::string(80, ' ')}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(ReadNumber, ReturnOnTheWindowsBottomRowScrolls) {
  setWindow(1, 3, 80, 23);
  moveCursor(1, 21);
  writeText("N:");
  keys.type("5\r");
  EXPECT_EQ(readNumber(), 5);
  EXPECT_EQ(row(22, 1, 4), "N:5 ");
  EXPECT_EQ(row(23, 1, 4), "    ");
  EXPECT_EQ(row(24, 1, 4), "    ");
  EXPECT_EQ(cursorRowInWindow(), 21);
  EXPECT_EQ(cursorColumnInWindow(), 1);
}

TEST_F(ReadNumber, FullLineEchoWrapsAndStopsAtTheLimit) {
  keys.type(std::string(124, ' ') + "123\r");
  EXPECT_EQ(readNumber(), 12);
  EXPECT_EQ(row(2, 44, 4), " 12 ");  // the 3 found the line full
}

TEST_F(ReadNumber, BackspaceErasesAcrossTheWindowsRightEdge) {
  setWindow(11, 1, 20, 5);
  moveCursor(9, 1);
  keys.type("123\b\b4\r");
  EXPECT_EQ(readNumber(), 14);
  EXPECT_EQ(row(1, 19, 2), "14");
  EXPECT_EQ(row(2, 11, 1), " ");
}

TEST_F(ReadNumber, BackspaceErasesAPairMovedPastTheRightEdge) {
  setWindow(11, 1, 20, 5);
  moveCursor(8, 1);
  keys.type("12" + kAa + "\b3\r");
  EXPECT_EQ(readNumber(), 123);
  EXPECT_EQ(row(1, 18, 3), "123");
  EXPECT_EQ(row(2, 11, 2), "  ");
}

TEST_F(ReadNumber, ResetLineInputForgetsTheRest) {
  keys.type("1 2\r3\r");
  EXPECT_EQ(readNumber(), 1);
  resetLineInput();
  EXPECT_EQ(readNumber(), 3);
}

TEST_F(ReadNumber, RunsOutOfKeysRatherThanHanging) {
  keys.type("12");
  EXPECT_THROW(readNumber(), KeyScriptExhausted);
}

}  // namespace
