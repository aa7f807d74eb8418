// The screen rules: wrap, scroll at the last cell, control bytes, inert
// bytes, Shift-JIS pairs, half-blanking and the window's limits.
#include "console/virtual_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Drives a VirtualScreen with bytes, cursor moves and windows, then compares its cells and cursor
// with expected values. Each row of kScreenCases carries an action and its result, and one
// parameterized test runs them all on a freshly reset screen. A second test writes the same texts
// whole and byte by byte from several starting points and wants identical screens. The remaining
// tests cover bells, a waiting lead byte, the Shift-JIS byte ranges and the text of a row.
const std::string kAa = "\x88\x9f";  // 亜, a double-byte character

// Cells from a column of a screen row: their bytes, and their kinds as
// S(ingle), L(ead), T(rail) when given.
struct Expect {
  int row;
  int column;
  std::string bytes;
  std::string kinds = {};
};

// One row of the table: act runs on a reset screen, then the listed cells and the final cursor are
// compared. A case with no cells checks the cursor alone.
struct ScreenCase {
  std::string name;
  std::function<void(VirtualScreen&)> act;
  std::vector<Expect> cells;
  int cursorColumn;  // screen coordinates
  int cursorLine;
};

char kindLetter(CellKind kind) {
  switch (kind) {
    case CellKind::Single:
      return 'S';
    case CellKind::Lead:
      return 'L';
    case CellKind::Trail:
      return 'T';
  }
  // Reached only by a value that is none of the three kinds; the letter then matches no expected
  // string.
  return '?';
}

// Fills every cell with '.', so that what a case blanks or leaves shows.
void fillWithDots(VirtualScreen& screen) {
  // The cells are written directly, so neither the cursor nor the window changes.
  for (auto& row : screen.cells)
    for (Cell& cell : row) cell = Cell{'.', CellKind::Single};
}

// A 10 x 3 window at screen columns 11-20, rows 3-5, on a dotted screen.
void smallWindow(VirtualScreen& screen) {
  fillWithDots(screen);
  // Setting the window also homes the cursor, so a case that uses this helper starts at screen
  // column 11, row 3.
  screen.setWindow(11, 3, 20, 5);
}

class ScreenRules : public testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenRules, CellsAndCursor) {
  const ScreenCase& c = GetParam();
  VirtualScreen screen;
  screen.reset();
  c.act(screen);
  for (const Expect& e : c.cells) {
    // Expected rows and columns count from 1, while the string and the cell arrays count from 0,
    // hence the subtractions below.
    const std::string row = screen.rowBytes(e.row);
    EXPECT_EQ(row.substr(static_cast<std::size_t>(e.column - 1), e.bytes.size()), e.bytes)
        << "row " << e.row << " from column " << e.column;
    // The loop runs over the expected kinds, so a case that gives none compares two empty strings
    // and passes.
    std::string kinds;
    for (std::size_t i = 0; i < e.kinds.size(); ++i)
      kinds += kindLetter(screen
                              .cells[static_cast<std::size_t>(e.row - 1)]
                                    [static_cast<std::size_t>(e.column - 1) + i]
                              .kind);
    EXPECT_EQ(kinds, e.kinds) << "kinds of row " << e.row << " from column " << e.column;
  }
  EXPECT_EQ(screen.cursorColumn, c.cursorColumn);
  EXPECT_EQ(screen.cursorLine, c.cursorLine);
  // No case may end with a lead byte still waiting for its pair, so a case that writes a lone lead
  // must also write the byte after it.
  EXPECT_EQ(screen.pendingLead, 0);
}

// Cursor values are screen coordinates even when the case sets a window. In the first case "AB"
// fills columns 1 and 2 and leaves the cursor in column 3 of row 1.
const ScreenCase kScreenCases[] = {
    {"PlainBytesTakeOneCellEach",
     [](VirtualScreen& s) { s.writeBytes("AB"); },
     {{1, 1, "AB ", "SSS"}},
     3,
     1},
    {"WrapsAfterTheLastColumn",
     [](VirtualScreen& s) { s.writeBytes(std::string(80, 'x') + "y"); },
     {{1, 80, "x"}, {2, 1, "y "}},
     2,
     2},
    {"WritingTheLastCellScrollsAtOnce",
     [](VirtualScreen& s) {
       s.writeBytes("top");
       // Y lands in column 79 and Z in column 80 of the bottom row. Z scrolls the screen without
       // waiting for another byte, so both end up in row 23, "top" is gone from row 1 and the
       // cursor is at column 1 of row 24.
       s.moveCursor(79, 24);
       s.writeBytes("YZ");
     },
     {{1, 1, "   "}, {23, 79, "YZ"}, {24, 1, std::string(80, ' ')}},
     1,
     24},
    {"CarriageReturnGoesToTheLeftColumn",
     [](VirtualScreen& s) { s.writeBytes("ABC\rZ"); },
     {{1, 1, "ZBC"}},
     2,
     1},
    {"LineFeedKeepsTheColumn",
     [](VirtualScreen& s) { s.writeBytes("AB\nC"); },
     {{1, 1, "AB "}, {2, 1, "  C"}},
     4,
     2},
    {"LineFeedOnTheBottomRowScrolls",
     [](VirtualScreen& s) {
       s.writeBytes("top");
       // The word takes columns 5 to 7, so the cursor is in column 8 when the line feed scrolls,
       // and it stays in that column.
       s.moveCursor(5, 24);
       s.writeBytes("end\n");
     },
     {{1, 1, "   "}, {23, 5, "end"}, {24, 1, std::string(80, ' ')}},
     8,
     24},
    {"BackspaceMovesLeftAndErasesNothing",
     [](VirtualScreen& s) { s.writeBytes("AB\b"); },
     {{1, 1, "AB"}},
     2,
     1},
    {"BackspaceThenOverwrite",
     [](VirtualScreen& s) { s.writeBytes("AB\bC"); },
     {{1, 1, "AC"}},
     3,
     1},
    {"BackspaceStopsAtTheLeftEdge",
     [](VirtualScreen& s) { s.writeBytes("\b\bA"); },
     {{1, 1, "A "}},
     2,
     1},
    {"OtherControlBytesTakeACell",
     [](VirtualScreen& s) {
       // The literal is split because B is a hexadecimal digit and would otherwise be read as part
       // of the escape before it.
       s.writeBytes(
           std::string("A\x01\x1b\x7f"
                       "B",
                       5));
     },
     {{1, 1,
       std::string("A\x01\x1b\x7f"
                   "B",
                   5),
       "SSSSS"}},
     6,
     1},
    {"APairTakesTwoCells",
     [](VirtualScreen& s) { s.writeBytes(kAa + "A"); },
     {{1, 1, kAa + "A", "LTS"}},
     4,
     1},
    {"APairNeverStartsInTheLastColumn",
     [](VirtualScreen& s) {
       // Only one cell is left in the row, so it is blanked and the pair goes to columns 1 and 2
       // of row 2.
       s.moveCursor(80, 1);
       s.writeBytes(kAa);
     },
     {{1, 80, " ", "S"}, {2, 1, kAa, "LT"}},
     3,
     2},
    {"APairInTheWindowsLastCellScrollsFirst",
     [](VirtualScreen& s) {
       smallWindow(s);
       // Window column 10, row 3 is screen column 20, row 5, the last cell. The pair does not fit,
       // so that cell is blanked and the window scrolls, which carries the blank up to row 4. The
       // pair then takes columns 11 and 12 of row 5, and the dot in column 21 stays.
       s.moveCursor(10, 3);
       s.writeBytes(kAa);
     },
     {{4, 20, " ", "S"}, {5, 11, kAa + "        ", "LTSSSSSSSS"}, {5, 21, "."}},
     13,
     5},
    {"APairEndingInTheLastColumnWraps",
     [](VirtualScreen& s) {
       // Columns 79 and 80 just hold the pair, and filling column 80 moves the cursor on to row 2.
       s.moveCursor(79, 1);
       s.writeBytes(kAa);
     },
     {{1, 79, kAa, "LT"}},
     1,
     2},
    {"ALeadByteTakesWhateverFollowsAsItsPair",
     [](VirtualScreen& s) {
       // The byte 0x30 lies below the lowest trail byte, 0x40, yet it is stored as the trail: what
       // follows a lead is not checked against the trail range.
       s.writeBytes(
           "\x88"
           "0");
     },
     {{1, 1,
       "\x88"
       "0",
       "LT"}},
     3,
     1},
    {"ALeadByteTakesAControlByteWithoutItsEffect",
     [](VirtualScreen& s) { s.writeBytes("AB\x88\rC\x88\nD"); },
     {{1, 1, "AB\x88\rC\x88\nD", "SSLTSLTS"}, {2, 1, " "}},
     9,
     1},
    {"ALeadByteAndABlankNeverStartInTheLastColumn",
     [](VirtualScreen& s) {
       // A lead and a blank are placed like a real pair: column 80 is blanked and both bytes move
       // to row 2.
       s.moveCursor(80, 1);
       s.writeBytes("\x88 ");
     },
     {{1, 80, " ", "S"}, {2, 1, "\x88 ", "LT"}},
     3,
     2},
    {"WritingOverALeadBlanksItsTrail",
     [](VirtualScreen& s) {
       s.writeBytes(kAa);
       // The cursor goes back to the lead in column 1. Replacing it would leave the trail in
       // column 2 without a partner, so that cell becomes a single blank.
       s.moveCursor(1, 1);
       s.writeByte('A');
     },
     {{1, 1, "A ", "SS"}},
     2,
     1},
    {"WritingOverATrailBlanksItsLead",
     [](VirtualScreen& s) {
       s.writeBytes(kAa);
       // The same rule from the other side: B replaces the trail in column 2, and the lead in
       // column 1 is blanked.
       s.moveCursor(2, 1);
       s.writeByte('B');
     },
     {{1, 1, " B", "SS"}},
     3,
     1},
    {"APairAcrossTwoPairsBlanksBothOuterHalves",
     [](VirtualScreen& s) {
       // The two pairs fill columns 1 to 4. The new one takes columns 2 and 3, the trail of the
       // first and the lead of the second, so columns 1 and 4 turn blank.
       s.writeBytes(kAa + kAa);
       s.moveCursor(2, 1);
       s.writeBytes(kAa);
     },
     {{1, 1, " " + kAa + " ", "SLTS"}},
     4,
     1},
    {"WrapsAtTheWindowsRightEdge",
     [](VirtualScreen& s) {
       smallWindow(s);
       // The window is ten columns wide, so 9 fills screen column 20 and A starts row 4 at column
       // 11.
       s.writeBytes("0123456789A");
     },
     {{3, 10, ".0123456789."}, {4, 10, ".A"}, {2, 11, "."}},
     12,
     4},
    {"ScrollMovesOnlyTheWindow",
     [](VirtualScreen& s) {
       smallWindow(s);
       // Thirty characters fill the 10 x 3 window exactly, and the last one scrolls it: the first
       // ten are lost, the other two rows move up and row 5 is blank. The dots around the window
       // must not move.
       s.writeBytes("abcdefghijklmnopqrstuvwxyz0123");
     },
     {{2, 11, ".........."},
      {3, 10, ".klmnopqrst."},
      {4, 10, ".uvwxyz0123."},
      {5, 10, ".          ."},
      {6, 11, ".........."}},
     11,
     5},
    {"CarriageReturnAndBackspaceKeepToTheWindow",
     [](VirtualScreen& s) {
       smallWindow(s);
       // After X the cursor is in column 12; the first backspace takes it to column 11 and the
       // second has no effect, so Y replaces X.
       s.writeBytes("abc\rX\b\bY");
     },
     {{3, 10, ".Ybc"}},
     12,
     3},
    {"MoveCursorIsWindowRelative",
     [](VirtualScreen& s) {
       smallWindow(s);
       // Window column 3, row 2 is screen column 13, row 4, since the window starts at 11, 3 and
       // both count from 1.
       s.moveCursor(3, 2);
       s.writeByte('M');
     },
     {{4, 13, "M"}},
     14,
     4},
    {"MoveCursorOutsideTheWindowIsIgnored",
     [](VirtualScreen& s) {
       smallWindow(s);
       s.moveCursor(2, 2);
       // The pairs lie just outside the 10 x 3 window, on its left, right, top and bottom, and
       // last on two sides at once. The cursor must stay at 12, 4, where the valid move put it.
       const std::vector<std::pair<int, int>> outside{{0, 1}, {11, 1}, {1, 0}, {1, 4}, {-1, -1}};
       for (const auto& [column, row] : outside) s.moveCursor(column, row);
     },
     {},
     12,
     4},
    {"InvalidWindowsAreIgnored",
     [](VirtualScreen& s) {
       s.setWindow(11, 3, 20, 5);
       s.moveCursor(2, 2);
       // These windows break one limit each: left below 1, right before left, right past 80,
       // bottom past 24, bottom above top, top below 1. The final move ends at screen column 20,
       // row 5 only if the first window is still in force.
       s.setWindow(0, 1, 10, 10);
       s.setWindow(5, 1, 4, 10);
       s.setWindow(1, 1, 81, 24);
       s.setWindow(1, 5, 10, 25);
       s.setWindow(1, 6, 10, 5);
       s.setWindow(1, 0, 10, 5);
       s.moveCursor(10, 3);  // still inside the first window
     },
     {},
     20,
     5},
    {"SetWindowHomesTheCursor",
     [](VirtualScreen& s) {
       s.moveCursor(40, 10);
       s.setWindow(5, 7, 9, 8);
     },
     {},
     5,
     7},
    {"ClearWindowBlanksOnlyTheWindowAndHomes",
     [](VirtualScreen& s) {
       smallWindow(s);
       // Moves the cursor away from the corner, so that the case shows clearing brings it back to
       // 11, 3.
       s.moveCursor(4, 3);
       s.clearWindow();
     },
     {{2, 10, "............"},
      {3, 10, ".          ."},
      {5, 10, ".          ."},
      {6, 10, "............"}},
     11,
     3},
    {"ClearWindowBlanksBothHalvesOfAPairOnItsEdge",
     [](VirtualScreen& s) {
       // This pair covers columns 10 and 11 and the next one columns 20 and 21, so each has one
       // half inside the window set below. Clearing must blank the outer halves as well, though
       // they lie outside the window.
       s.moveCursor(10, 3);
       s.writeBytes(kAa);
       s.moveCursor(20, 4);
       s.writeBytes(kAa);
       s.setWindow(11, 3, 20, 5);
       s.clearWindow();
     },
     {{3, 10, "  ", "SS"}, {4, 20, "  ", "SS"}},
     11,
     3},
    {"ScrollingSplitsPairsOnTheWindowsEdges",
     [](VirtualScreen& s) {
       // The lead is in column 10, outside the window, and the trail in column 11, inside it. A
       // scroll moves only the trail's column, which would part the two, so both halves must
       // become blanks.
       s.moveCursor(10, 4);
       s.writeBytes(kAa);
       s.setWindow(11, 3, 20, 5);
       // Puts the cursor on the window's bottom row, where the line feed scrolls.
       s.moveCursor(1, 3);
       s.writeByte('\n');
     },
     {{3, 10, "  ", "SS"}, {4, 10, "  ", "SS"}},
     11,
     5},
    {"InertBytesEachTakeACellControlBytesTooAndZeroABlank",
     [](VirtualScreen& s) {
       // The length is given because the text holds zero bytes, which would otherwise end it
       // early. The zero after A and the lead becomes the lead's trail, stored as a blank, so ten
       // bytes take ten cells.
       s.writeInert(
           std::string("\r\n\b\a\x00\x1b\x7f"
                       "A\x88\x00",
                       10));
     },
     {{1, 1,
       "\r\n\b\a \x1b\x7f"
       "A\x88  ",
       "SSSSSSSSLTS"}},
     11,
     1},
    {"InertLeadByteTakesAControlByteAsItsPair",
     [](VirtualScreen& s) { s.writeInert("\x88\r\x88\n"); },
     {{1, 1, "\x88\r\x88\n ", "LTLTS"}},
     5,
     1},
    {"InertLeadByteAtTheEndPairsWithTheTextAfterIt",
     [](VirtualScreen& s) {
       // The lead waits across the two calls and takes the carriage return as its trail, so the
       // cursor does not go back and B lands in column 4.
       s.writeInert("A\x88");
       s.writeBytes("\rB");
     },
     {{1, 1, "A\x88\rB ", "SLTSS"}},
     5,
     1},
    {"InertBytesWrapAndScrollLikeText",
     [](VirtualScreen& s) {
       smallWindow(s);
       s.moveCursor(1, 3);
       // Nine inert line feeds fill columns 11 to 19 of the bottom row. The pair cannot start in
       // column 20, so a blank goes there, the window scrolls and the pair opens the new bottom
       // row.
       s.writeInert(std::string(9, '\n') + kAa);
     },
     {{4, 11, std::string(9, '\n') + " "}, {5, 11, kAa + "        ", "LTSSSSSSSS"}},
     13,
     5},
    {"OneColumnWindowTakesAPairAsABlank",
     [](VirtualScreen& s) {
       // A pair can never fit in one column, so it must become one blank instead of wrapping
       // forever. The blank takes row 1 and A row 2, which leaves the cursor in row 3.
       s.setWindow(5, 1, 5, 3);
       s.writeBytes(kAa + "A");
     },
     {{1, 5, " ", "S"}, {2, 5, "A", "S"}},
     5,
     3},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ScreenRules, testing::ValuesIn(kScreenCases),
                         [](const auto& testInfo) { return testInfo.param.name; });

// A screen of pairs from column 1 on (leads in the odd columns), so that
// any text starts or ends on one half of a pair somewhere.
void fillWithPairs(VirtualScreen& screen) {
  // Stepping by two writes whole pairs and needs a row of even length, which 80 columns give.
  for (auto& row : screen.cells)
    for (std::size_t column = 0; column < row.size(); column += 2) {
      row[column] = Cell{0x88, CellKind::Lead};
      row[column + 1] = Cell{0x9f, CellKind::Trail};
    }
}

// Kinds are compared besides bytes, since equal bytes may be paired differently. The waiting lead
// matters for texts that end in one, such as "AB" and 0x88.
bool sameScreen(const VirtualScreen& one, const VirtualScreen& other) {
  for (std::size_t row = 0; row < one.cells.size(); ++row)
    for (std::size_t column = 0; column < one.cells[row].size(); ++column)
      if (one.cells[row][column].byte != other.cells[row][column].byte ||
          one.cells[row][column].kind != other.cells[row][column].kind)
        return false;
  return one.cursorColumn == other.cursorColumn && one.cursorLine == other.cursorLine &&
         one.pendingLead == other.pendingLead && one.bells == other.bells;
}

// A text goes in by runs of cells where it can; byte by byte it takes the
// one-cell path. Both must leave the same screen, over pairs cut at either
// end of a run, at window edges, in a one-column window and where the text
// scrolls.
TEST(ScreenRuns, TextAtOnceEqualsTextByteByByte) {
  struct Start {
    const char* where;
    bool pairs;  // the screen filled with pairs, else blank
    int left, top, right, bottom;
    int column, row;  // window-relative
  };
  // In a screen of pairs, odd columns hold leads and even ones trails. The window from 12 to 21
  // therefore cuts a pair at both edges, and the last start leaves six cells, 75 to 80, before the
  // screen scrolls.
  const Start starts[] = {
      {"blank screen", false, 1, 1, 80, 24, 1, 1},
      {"on a lead", true, 1, 1, 80, 24, 1, 1},
      {"on a trail", true, 1, 1, 80, 24, 4, 2},
      {"window from a trail", true, 12, 3, 21, 5, 1, 1},
      {"window's last column", true, 11, 3, 20, 5, 10, 1},
      {"one-column window", true, 7, 1, 7, 3, 1, 1},
      {"bottom right", true, 1, 1, 80, 24, 75, 24},
  };
  // Each round adds seven bytes, an odd number, so pairs start in odd and even columns by turns.
  // Twelve rounds make 84 bytes, more than a row of 80.
  std::string mixed;
  for (int i = 0; i < 12; ++i)
    mixed += "No." + kAa + "\x88" + std::string(1, static_cast<char>(0x1b));
  // The zero byte is built as a string of its own, since a plain literal would end at it.
  const std::vector<std::string> texts = {"A",
                                          "AB",
                                          "ABC",
                                          kAa,
                                          "A" + kAa,
                                          kAa + "A",
                                          kAa + kAa,
                                          "\x88",
                                          "AB\x88",
                                          "\x88\rA",
                                          "A\rB\nC\bD\aE",
                                          std::string(85, 'x'),
                                          mixed,
                                          "\x88" + std::string(1, '\0') + "B"};
  for (const Start& start : starts) {
    for (const std::string& text : texts) {
      VirtualScreen atOnce, byteByByte, inertAtOnce, inertByteByByte;
      for (VirtualScreen* screen : {&atOnce, &byteByByte, &inertAtOnce, &inertByteByByte}) {
        if (start.pairs) fillWithPairs(*screen);
        // The window has to be set before the cursor, because setting it homes the cursor and the
        // start position counts from its corner.
        screen->setWindow(start.left, start.top, start.right, start.bottom);
        screen->moveCursor(start.column, start.row);
      }
      atOnce.writeBytes(text);
      inertAtOnce.writeInert(text);
      // A lead byte and its pair arrive in separate calls here, so the pair forms only if the lead
      // is kept between calls.
      for (const char byte : text) {
        byteByByte.writeByte(static_cast<std::uint8_t>(byte));
        inertByteByByte.writeInert(std::string_view(&byte, 1));
      }
      EXPECT_TRUE(sameScreen(atOnce, byteByByte)) << start.where << ": " << text;
      // Inert text is compared only with inert text: a carriage return moves the cursor in one and
      // takes a cell in the other.
      EXPECT_TRUE(sameScreen(inertAtOnce, inertByteByByte))
          << start.where << ": " << text << " (inert)";
    }
  }
}

TEST(ScreenBell, CountsAndTakesNoCell) {
  VirtualScreen screen;
  screen.writeBytes("A\a\aB");
  EXPECT_EQ(screen.bells, 2);
  // B is in column 2, right after A, so the two BEL bytes left no gap.
  EXPECT_EQ(screen.rowBytes(1).substr(0, 3), "AB ");
  screen.writeInert("\a");
  EXPECT_EQ(screen.bells, 2) << "an inert BEL rang";
}

TEST(ScreenPendingLead, WaitsForTheNextByte) {
  VirtualScreen screen;
  screen.writeByte(0x88);
  // A lone lead changes neither cell nor cursor; both halves are written once the next byte is
  // there.
  EXPECT_EQ(screen.pendingLead, 0x88);
  EXPECT_EQ(screen.cursorColumn, 1);
  EXPECT_EQ(screen.rowBytes(1)[0], ' ');
  screen.writeByte(0x9f);
  EXPECT_EQ(screen.pendingLead, 0);
  EXPECT_EQ(screen.rowBytes(1).substr(0, 2), kAa);
}

TEST(ScreenSjisBytes, LeadAndTrailRanges) {
  // The counter is an int because an eight-bit one would wrap to 0 before reaching 256.
  for (int byte = 0; byte < 256; ++byte) {
    const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    const bool trail = (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
    EXPECT_EQ(isSjisLeadByte(static_cast<std::uint8_t>(byte)), lead) << byte;
    EXPECT_EQ(isSjisTrailByte(static_cast<std::uint8_t>(byte)), trail) << byte;
  }
}

TEST(ScreenRowBytes, AllEightyBytesAndNothingOutsideTheScreen) {
  VirtualScreen screen;
  screen.moveCursor(1, 24);
  screen.writeBytes("last");
  // Four letters and 76 blanks make 80, so trailing blanks are kept. Rows 0 and 25, just outside
  // the screen, give an empty string.
  EXPECT_EQ(screen.rowBytes(24), "last" + std::string(76, ' '));
  EXPECT_EQ(screen.rowBytes(0), "");
  EXPECT_EQ(screen.rowBytes(25), "");
}

}  // namespace
