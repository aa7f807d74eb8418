// The ambiguous-width set against glibc's own tables, and the wcwidth that
// ncurses sees in both modes.
#include "console/terminal/ambiguous_width.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>

#include "console/sjis.h"

namespace {

class AmbiguousWidthTest : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, "C.UTF-8"); }
  void TearDown() override { setAmbiguousWide(false); }
};

char32_t codePointOf(const std::string& utf8) {
  std::mbstate_t state{};
  wchar_t character = 0;
  const std::size_t used = std::mbrtowc(&character, utf8.data(), utf8.size(), &state);
  return used == utf8.size() ? static_cast<char32_t>(character) : 0;
}

// Every double-byte code of CP932: those in the set are exactly the ones
// glibc counts one cell wide; all others are two cells already.
TEST_F(AmbiguousWidthTest, SetHoldsExactlyTheNarrowDoubleByteCharacters) {
  int inSet = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      const char32_t character = codePointOf(sjisCharToUtf8(bytes));
      if (character == 0) continue;
      const bool userDefined = character >= 0xE000 && character <= 0xF8FF;
      if (isAmbiguousWidth(character)) {
        ++inSet;
        if (!userDefined) {
          EXPECT_EQ(glyphWidth(character), 1) << std::hex << lead << trail;
        }
      } else {
        EXPECT_EQ(glyphWidth(character), 2) << std::hex << lead << trail;
      }
    }
  }
  EXPECT_EQ(inSet, 2186);
}

TEST_F(AmbiguousWidthTest, WideModeWidensOnlyTheSet) {
  struct WidthCase {
    char32_t character;
    int narrow;
    int wide;
  };
  const WidthCase cases[] = {
      {U'↑', 1, 2},
      {U'※', 1, 2},
      {U'○', 1, 2},
      {U'α', 1, 2},
      {U'Я', 1, 2},
      {U'─', 1, 2},
      {U'①', 1, 2},
      {U'§', 1, 2},
      {U'A', 1, 1},
      {U'亜', 2, 2},
      {U'ｱ', 1, 1},
      {U'〓', 2, 2},
      // Ambiguous in Unicode, but no CP932 code decodes to it.
      {U'¡', 1, 1},
  };
  for (const WidthCase& c : cases) {
    setAmbiguousWide(false);
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(c.character)), c.narrow)
        << std::hex << static_cast<unsigned>(c.character);
    setAmbiguousWide(true);
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(c.character)), c.wide)
        << std::hex << static_cast<unsigned>(c.character);
  }
}

}  // namespace
