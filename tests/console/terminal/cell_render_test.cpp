// What the terminal shows for the byte cells: glyphs, widths and placeholders.
#include "console/terminal/cell_render.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "console/terminal/ambiguous_width.h"
#include "console/virtual_screen.h"

namespace {

// Checks how one row of byte cells becomes terminal cells, each with a glyph, a reverse flag and a
// covered flag. Most tests write bytes to a VirtualScreen and pass its first row to renderRow; one
// sets the cells by hand to get states that need an exact layout. The highlight tests then change
// the rendered row in place. The ambiguous-width mode is shared by the whole process, so the table
// sets it for each case and the fixture resets it.
constexpr TerminalCell kBlankCell{U' '};
// Follows a glyph two cells wide that already fills this column; the last flag tells it from a
// blank that has to be drawn.
constexpr TerminalCell kCovered{U' ', false, true};
constexpr TerminalCell kPlaceholder{kNoGlyphByte, true};

class CellRenderTest : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, "C.UTF-8"); }
  // Left on, wide mode would change how arrows and box lines render in the next test.
  void TearDown() override { setAmbiguousWide(false); }
};

// Row 1 of a screen that had these bytes written from the top-left.
TerminalRow renderWritten(const std::string& bytes) {
  VirtualScreen screen;
  screen.writeBytes(bytes);
  return renderRow(screen.cells[0]);
}

struct RenderCase {
  const char* what;
  std::string bytes;
  bool wide;
  std::vector<TerminalCell> expected;  // the first cells of the row
};

TEST_F(CellRenderTest, EachCellShowsItsGlyphOrAPlaceholder) {
  // An arrow takes two byte cells in either mode, but its glyph may fill only one: 0x81 0xAA gives
  // the arrow and a blank when narrow, the arrow and a covered cell when wide. An undecodable pair
  // takes two cells in both modes. In "\x88 x" the blank is used up as the second half, so 'x'
  // stays in column 3.
  const RenderCase cases[] = {
      {"ASCII as it is", "A\\~", false, {{U'A'}, {U'\\'}, {U'~'}, kBlankCell}},
      {"half-width katakana", "\xB1", false, {{U'ｱ'}, kBlankCell}},
      {"wide kanji covers two cells", "\x88\x9F", false, {{U'亜'}, kCovered, kBlankCell}},
      {"IBM row kanji", "\xED\x40", false, {{U'纊'}, kCovered}},
      {"narrow arrow gets an explicit blank", "\x81\xAA", false, {{U'↑'}, kBlankCell}},
      {"arrow on a wide terminal", "\x81\xAA", true, {{U'↑'}, kCovered}},
      {"box drawing on a wide terminal", "\x84\x9F", true, {{U'─'}, kCovered}},
      {"NEC row circled digit, narrow", "\x87\x40", false, {{U'①'}, kBlankCell}},
      {"undecodable pair", "\x85\x40", false, {{kUndecodablePair}, kCovered}},
      {"unassigned row 1 code", "\x81\xAD", true, {{kUndecodablePair}, kCovered}},
      {"user-defined code", "\xF0\x40", false, {{kUndecodablePair}, kCovered}},
      {"user-defined code, wide terminal", "\xF9\xFC", true, {{kUndecodablePair}, kCovered}},
      {"control bytes",
       std::string("\x01\x1B\x7F", 3),
       false,
       {kPlaceholder, kPlaceholder, kPlaceholder, kBlankCell}},
      {"NUL", std::string(1, '\0'), false, {kPlaceholder, kBlankCell}},
      {"undefined single bytes",
       "\x80\xA0\xFD\xFE\xFF",
       false,
       {kPlaceholder, kPlaceholder, kPlaceholder, kPlaceholder, kPlaceholder, kBlankCell}},
      {"lead byte before a non-trail byte",
       "\x88 x",
       false,
       {{kUndecodablePair}, kCovered, {U'x'}}},
      {"a bad byte does not shift what follows",
       "\x01\x88\x9F"
       "B",
       false,
       {kPlaceholder, {U'亜'}, kCovered, {U'B'}}},
  };
  for (const RenderCase& c : cases) {
    setAmbiguousWide(c.wide);
    const TerminalRow row = renderWritten(c.bytes);
    // Only the cells listed are compared; a final kBlankCell in a case checks that nothing follows
    // the last glyph.
    for (std::size_t column = 0; column < c.expected.size(); ++column) {
      EXPECT_EQ(row[column], c.expected[column]) << c.what << ", column " << column + 1;
    }
  }
}

TEST_F(CellRenderTest, HalvesWithoutTheirPartnerArePlaceholders) {
  std::array<Cell, kScreenColumns> cells{};
  cells[0] = {0x9F, CellKind::Trail};
  cells[2] = {0x88, CellKind::Lead};
  // A Single cell here leaves the Lead before it without a partner, and 'A' must still appear as
  // itself, not be taken as the missing half.
  cells[3] = {'A', CellKind::Single};
  const TerminalRow row = renderRow(cells);
  EXPECT_EQ(row[0], kPlaceholder);
  EXPECT_EQ(row[1], kBlankCell);
  EXPECT_EQ(row[2], kPlaceholder);
  EXPECT_EQ(row[3], TerminalCell{U'A'});
}

TEST_F(CellRenderTest, PairInTheLastTwoColumnsStaysOnTheRow) {
  VirtualScreen screen;
  // Column comes first and both count from 1, so the pair lands in indexes 78 and 79, the end of
  // the row.
  screen.moveCursor(79, 1);
  screen.writeBytes("\x88\x9F");
  const TerminalRow row = renderRow(screen.cells[0]);
  EXPECT_EQ(row[78], TerminalCell{U'亜'});
  EXPECT_EQ(row[79], kCovered);
}

// "A?" then a control byte and 亜: columns 2-4 highlighted.
TEST_F(CellRenderTest, AHighlightFlipsTheVideoOfTheGlyphsThatBeginInIt) {
  TerminalRow row = renderWritten(
      "A?\x01"
      "\x88\x9F"
      "B");
  // The span counts from 1 and includes both ends: columns 2 to 4 are indexes 1 to 3. The kanji
  // begins at index 3 and is flipped, though its covered half at index 4 lies outside.
  highlightCells(row, 2, 4);
  const TerminalCell reverseQuestion{U'?', true};
  // The placeholder is already in reverse, so flipping it gives normal video.
  const TerminalCell normalPlaceholder{kNoGlyphByte, false};
  const TerminalCell reverseKanji{U'亜', true};
  EXPECT_EQ(row[0], TerminalCell{U'A'}) << "before the span";
  EXPECT_EQ(row[1], reverseQuestion) << "a real '?' in reverse like its neighbours";
  EXPECT_EQ(row[2], normalPlaceholder) << "a placeholder stands apart in normal video";
  EXPECT_EQ(row[3], reverseKanji);
  EXPECT_EQ(row[4], kCovered) << "the covered half is not drawn";
  EXPECT_EQ(row[5], TerminalCell{U'B'}) << "after the span";
  EXPECT_EQ(row[6], kBlankCell);
}

TEST_F(CellRenderTest, AHighlightOfTheWholeRowReachesTheLastColumn) {
  TerminalRow row = renderWritten("x");
  highlightCells(row, 1, kScreenColumns);
  EXPECT_TRUE(row[0].reverse);
  // Fails if the end column were treated as exclusive, which would leave the last cell unflipped.
  EXPECT_TRUE(row[kScreenColumns - 1].reverse);
}

}  // namespace
