// The roster page: number formatting, both lines of an entry by byte
// column, hostile names, the parent and formation columns, where a page
// stops, the page indicator and the cursor after painting.
#include "page/paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "console/console.h"
#include "console/language.h"
#include "data/data_state.h"
#include "page/roster_state.h"
#include "support/session.h"

namespace {

// Paints side 1 in a window of screen rows 3 to 23, so window row 21, which holds the page
// indicator, is screen row 23. Pages count from 0: page 9 shows records 91 to 100 under the
// indicator 10/10.
void paintFirstSide(int page, bool resetCursor = true) {
  setWindow(1, 3, kScreenColumns, 23);
  rosterState.currentPage = page;
  paintPage(1, resetCursor);
}

const std::string kBlankRow(kScreenColumns, ' ');

// A value too wide for its field keeps its last digits, zeros included: 1234 in width 3 gives 234
// and 1000 gives 000. Width 0 sets no limit, so 65535 comes out whole.
TEST(FormatDecimal, RightAlignsAndDropsHigherDigits) {
  struct Case {
    std::uint16_t value;
    int width;
    const char* expected;
  };
  const Case cases[] = {
      {5, 3, "  5"},       {0, 3, "  0"}, {100, 5, "  100"}, {1234, 3, "234"},
      {1000, 3, "000"},    {255, 1, "5"}, {0, 0, "0"},       {65535, 0, "65535"},
      {65535, 5, "65535"}, {7, 1, "7"},   {42, 2, "42"},     {42, 7, "     42"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatDecimal(c.value, c.width), c.expected) << c.value << " in width " << c.width;
}

// Single fields of record 1 and the byte columns that show them.
TEST(EntryFields, ShowEachEncodingInItsColumns) {
  struct Case {
    const char* what;
    // Applied to record 1 after fillSide has set it up and before the page is painted.
    std::function<void(CharacterRecord&)> set;
    // First and last byte column, counted from 1 and both included; a kanji takes two columns.
    int from, to;
    std::string expected;
  };
  // The age is 84 less its code, with the minus sign in column 31 and the digits right-aligned in
  // the three columns after it: code 85 is -1 and shows as "-  1". The sex goes by bit 0x40 of its
  // code, so the cases stand on both sides of 64, 128 and 192, where that bit changes. A number
  // too wide for its field loses its higher digits: bank 12 shows 2, acquisition type 100 shows
  // 00.
  const Case cases[] = {
      {"age code 84", [](CharacterRecord& r) { r.ageCode = 84; }, 31, 34, "   0"},
      {"age code 0", [](CharacterRecord& r) { r.ageCode = 0; }, 31, 34, "  84"},
      {"age code 85", [](CharacterRecord& r) { r.ageCode = 85; }, 31, 34, "-  1"},
      {"age code 255", [](CharacterRecord& r) { r.ageCode = 255; }, 31, 34, "-171"},
      {"sex code 0", [](CharacterRecord& r) { r.sexCode = 0; }, 25, 26, sjis("男")},
      {"sex code 63", [](CharacterRecord& r) { r.sexCode = 63; }, 25, 26, sjis("男")},
      {"sex code 64", [](CharacterRecord& r) { r.sexCode = 64; }, 25, 26, sjis("女")},
      {"sex code 127", [](CharacterRecord& r) { r.sexCode = 127; }, 25, 26, sjis("女")},
      {"sex code 128", [](CharacterRecord& r) { r.sexCode = 128; }, 25, 26, sjis("男")},
      {"sex code 191", [](CharacterRecord& r) { r.sexCode = 191; }, 25, 26, sjis("男")},
      {"sex code 192", [](CharacterRecord& r) { r.sexCode = 192; }, 25, 26, sjis("女")},
      {"sex code 255", [](CharacterRecord& r) { r.sexCode = 255; }, 25, 26, sjis("女")},
      {"face bank 12", [](CharacterRecord& r) { r.faceBank = 12; }, 71, 72, ",2"},
      {"face 255", [](CharacterRecord& r) { r.faceNo = 255; }, 67, 72, " 255,2"},
      {"acquisition type 100", [](CharacterRecord& r) { r.acquisitionType = 100; }, 73, 76, " 00 "},
      {"acquisition type 7", [](CharacterRecord& r) { r.acquisitionType = 7; }, 74, 75, " 7"},
      {"soldiers 65535", [](CharacterRecord& r) { r.soldiers = 65535; }, 35, 41, " 65535 "},
      {"fame 9", [](CharacterRecord& r) { r.fame = 9; }, 42, 46, "    9"},
      {"name bytes 0 inside",
       [](CharacterRecord& r) {
         // A 0 byte does not end the name. Column 4 is the blank before it, A and B stand in
         // columns 5 and 7, and each 0 byte shows as a blank in its own column, so the B does not
         // move left.
         const std::uint8_t name[kNameKanjiSize] = {'A', 0, 'B', 0, 0, 0, 0, 0};
         std::copy(name, name + kNameKanjiSize, r.nameKanji);
       },
       4, 13, " A B      "},
  };
  for (const Case& c : cases) {
    ScriptedSession session;
    fillSide(1, 100, 1);
    c.set(dataState.records[1][1]);
    paintFirstSide(0);
    EXPECT_EQ(columns(session, firstLineRow(1), c.from, c.to), c.expected) << c.what;
  }
}

TEST(EntryLine, EveryColumnOfAKnownRecord) {
  ScriptedSession session;
  fillSide(1, 100, 1);
  CharacterRecord& record = dataState.records[1][1];
  record = makeRecord("曹操", "そうそう");
  // 0xC0 has bit 0x40 set, so the sex shows as female.
  record.sexCode = 0xC0;
  record.compatibility = 7;
  // 84 - 90 gives the age -6.
  record.ageCode = 90;
  record.soldiers = 12345;
  record.fame = 100;
  record.war = 95;
  record.intellect = 8;
  record.politics = 100;
  record.charm = 255;
  record.faceNo = 42;
  record.faceBank = 1;
  record.acquisitionType = 3;
  paintFirstSide(0);

  // The ranges follow one another without a gap from column 1 to 80, the blanks between fields
  // included, so a field that spills into its neighbour or shifts the line fails here.
  const struct {
    int from, to;
    std::string expected;
  } cells[] = {
      {1, 3, "  1"},
      {4, 4, " "},
      {5, 12, sjis("曹操") + "    "},
      {13, 13, " "},
      {14, 23, sjis("そうそう") + "  "},
      {24, 24, " "},
      {25, 26, sjis("女")},
      {27, 27, " "},
      {28, 30, "  7"},
      {31, 34, "-  6"},
      {35, 35, " "},
      {36, 40, "12345"},
      {41, 41, " "},
      {42, 46, "  100"},
      {47, 47, " "},
      {48, 50, " 95"},
      {51, 51, " "},
      {52, 54, "  8"},
      {55, 55, " "},
      {56, 58, "100"},
      {59, 59, " "},
      {60, 62, "255"},
      {63, 63, " "},
      {64, 66, sjis(" 無")},
      {67, 67, " "},
      {68, 70, " 42"},
      {71, 71, ","},
      {72, 72, "1"},
      {73, 73, " "},
      {74, 75, " 3"},
      {76, 80, "     "},
  };
  for (const auto& cell : cells)
    EXPECT_EQ(columns(session, firstLineRow(1), cell.from, cell.to), cell.expected)
        << "columns " << cell.from << "-" << cell.to;
}

// The whole screen after a paint: each row's bytes and cell kinds (S, L, T).
struct PaintedScreen {
  // One string for each screen row, with row 1 at index 0; kinds has one letter for each cell.
  std::array<std::string, kScreenRows> bytes, kinds;
  // Kept because a control byte acted on instead of shown would appear here: a carriage return
  // moves the cursor, a 0x07 rings the bell.
  int cursorColumn, cursorLine, bells;
};

// Page 1 with every entry's names set to kanji and kana.
PaintedScreen paintWithNames(const std::vector<std::uint8_t>& kanji,
                             const std::vector<std::uint8_t>& kana) {
  ScriptedSession session;
  fillSide(1, 100, 10);
  // The names are copied at their full length with no check, so kanji may hold at most
  // kNameKanjiSize bytes and kana at most kNameKanaSize. A shorter one would leave the tail of the
  // name that fillSide wrote.
  for (int i = 1; i <= kEntriesPerPage; ++i) {
    std::copy(kanji.begin(), kanji.end(), dataState.records[i][1].nameKanji);
    std::copy(kana.begin(), kana.end(), dataState.records[i][1].nameKana);
  }
  paintFirstSide(0);
  const VirtualScreen& screen = consoleScreen();
  // The result holds copies, so that one paint can still be compared after the next one has drawn
  // on the console.
  PaintedScreen painted{{}, {}, screen.cursorColumn, screen.cursorLine, screen.bells};
  for (std::size_t row = 0; row < kScreenRows; ++row) {
    painted.bytes[row] = screen.rowBytes(static_cast<int>(row) + 1);
    // The kind's numeric value picks the letter, so the order of the letters must follow the order
    // of the enumerators.
    for (const Cell& cell : screen.cells[row])
      painted.kinds[row] += "SLT"[static_cast<int>(cell.kind)];
  }
  return painted;
}

struct HostileNameCase {
  std::string what;
  std::vector<std::uint8_t> kanji, kana;
  // Columns 5 to 24 of each first line: the kanji name, a blank, the kana
  // name, a blank.
  std::string cells, kinds;
};

// Every control byte in both names (a 0 byte shows as a blank), then lead
// bytes that take the byte after them, in the name or after it.
std::vector<HostileNameCase> hostileNameCases() {
  std::vector<HostileNameCase> cases;
  std::vector<std::uint8_t> controls;
  // 0x00 to 0x1F, and 0x7F below, make 33 cases.
  for (int byte = 0; byte < 0x20; ++byte) controls.push_back(static_cast<std::uint8_t>(byte));
  controls.push_back(0x7F);
  for (const std::uint8_t c : controls) {
    const char shown = c == 0 ? ' ' : static_cast<char>(c);
    // The control bytes stand first, last, alone and in pairs within the names. Each is expected
    // to fill one single-byte cell, which gives 8 cells of kanji name, a blank, 10 of kana name
    // and a blank: 20 in all.
    cases.push_back({"control byte " + std::to_string(c),
                     {'K', c, c, 'K', c, c, 'K', c},
                     {c, 'k', c, c, 'k', c, c, 'k', c, c},
                     std::string{'K', shown, shown, 'K', shown, shown, 'K', shown, ' ',   shown,
                                 'k', shown, shown, 'k', shown, shown, 'k', shown, shown, ' '},
                     std::string(20, 'S')});
  }
  const std::vector<std::uint8_t> plainKana(kNameKanaSize, 'k');
  // 0x88 in column 12 takes the blank in column 13 as its second half. The kana name must still
  // start in column 14.
  cases.push_back({"lead byte last in the kanji name pairs with the blank after it",
                   {'K', 'K', 'K', 'K', 'K', 'K', 'K', 0x88},
                   plainKana,
                   "KKKKKKK\x88 kkkkkkkkkk ",
                   "SSSSSSSLTSSSSSSSSSSS"});
  // 0xE0 in column 23 pairs with the blank in column 24, which keeps it from taking the first byte
  // of the sex in column 25.
  cases.push_back({"lead byte last in the kana name pairs with the blank after it",
                   {'K', 'K', 'K', 'K', 'K', 'K', 'K', 'K'},
                   {'k', 'k', 'k', 'k', 'k', 'k', 'k', 'k', 'k', 0xE0},
                   "KKKKKKKK kkkkkkkkk\xE0 ",
                   "SSSSSSSSSSSSSSSSSSLT"});
  // A control byte after a lead byte becomes the trailing cell of a pair, and a 0 byte there still
  // shows as a blank. The last 0x88 of the kana name pairs with the blank after it, as in the case
  // before.
  cases.push_back({"lead bytes before control bytes take them as their second half",
                   {0x88, '\r', 0x88, '\n', 0x88, '\b', 0x88, '\a'},
                   {0x9F, 0x1B, 0xFC, 0x7F, 0x81, 0x00, 0x81, 0x09, 'k', 0x88},
                   "\x88\r\x88\n\x88\b\x88\a \x9F\x1B\xFC\x7F\x81 \x81\tk\x88 ",
                   "LTLTLTLTSLTLTLTLTSLT"});
  return cases;
}

TEST(HostileNames, EachNameTakesItsOwnCellsAndNothingElseMoves) {
  // The baseline has names of single-byte letters that fill both fields, so a hostile paint may
  // differ from it in the name cells and nowhere else.
  const PaintedScreen plain = paintWithNames(std::vector<std::uint8_t>(kNameKanjiSize, 'K'),
                                             std::vector<std::uint8_t>(kNameKanaSize, 'k'));
  for (const HostileNameCase& c : hostileNameCases()) {
    const PaintedScreen hostile = paintWithNames(c.kanji, c.kana);
    for (std::size_t row = 0; row < kScreenRows; ++row) {
      std::string bytes = plain.bytes[row];
      std::string kinds = plain.kinds[row];
      // Screen rows 3, 5, ..., 21 hold the entries' first lines.
      if (row >= 2 && row <= 2 * kEntriesPerPage && row % 2 == 0) {
        // Index 4 is column 5. The replacements must be 20 long as well, or the rest of the
        // expected row would shift.
        bytes.replace(4, 20, c.cells);
        kinds.replace(4, 20, c.kinds);
      }
      EXPECT_EQ(hostile.bytes[row], bytes) << c.what << ", screen row " << row + 1;
      EXPECT_EQ(hostile.kinds[row], kinds) << c.what << ", screen row " << row + 1;
    }
    // A control byte that reached the console as a command could leave the cells right and still
    // move the cursor or ring the bell.
    EXPECT_EQ(hostile.cursorColumn, plain.cursorColumn) << c.what;
    EXPECT_EQ(hostile.cursorLine, plain.cursorLine) << c.what;
    EXPECT_EQ(hostile.bells, 0) << c.what;
  }
}

// Records 1 to 12 have faces 1 to 12 in bank 2; record 13 is the first
// empty record (face 0, bank 0), record 14 too but lies beyond it.
TEST(ParentColumn, NamesEveryRecordWithTheParentFace) {
  ScriptedSession session;
  fillSide(1, 100, 12);
  // Records 7 and 9 now share face 7 in bank 2, which gives entry 3 its two matches.
  dataState.records[9][1].faceNo = 7;
  // Gives the search for face 255 in bank 2 a record to find; the pair 255,255 of entry 1 stands
  // for no parent.
  dataState.records[11][1].faceNo = 255;
  struct Case {
    int entry;
    std::uint8_t parentNo, parentBank;
    std::string expected;  // from column 64 to the face number
  };
  const Case cases[] = {
      {1, 255, 255, sjis(" 無") + "   1"},
      {2, 5, 2, "  5   2"},
      {3, 7, 2, "  7  9   3"},            // two matches push the face to the right
      {4, 200, 1, sjis(" 無") + "   4"},  // no match right after two matches
      {5, 0, 0, " 13   5"},               // the first empty record is compared, 14 is not
      {6, 6, 2, "  6   6"},               // the entry's own record
      {7, 255, 2, " 11   7"},             // 255 with another bank is searched
  };
  for (const Case& c : cases) {
    dataState.records[c.entry][1].parentFaceNo = c.parentNo;
    dataState.records[c.entry][1].parentFaceBank = c.parentBank;
  }
  // The parents are all set before this one paint, because entry 4 is there to be drawn right
  // after the two matches of entry 3.
  paintFirstSide(0);
  for (const Case& c : cases) {
    // The width comes from the expected text: 7 bytes for one match or none, 10 for entry 3, whose
    // second number takes three more columns.
    const int width = static_cast<int>(c.expected.size());
    EXPECT_EQ(columns(session, firstLineRow(c.entry), 64, 63 + width), c.expected)
        << "entry " << c.entry;
  }
  // The bank and acquisition type of entry 4 are back in their usual columns, so the shift of
  // entry 3 ends with its own line.
  EXPECT_EQ(columns(session, firstLineRow(4), 71, 75), ",2  0");
}

// A repaint of the same page after each change it could miss: the page
// shows what the table, the texts and the window hold now, not the cells
// kept from the paint before. Entry 1's parent is record 40's face once
// record 40 (on another page) takes it.
TEST(Repaint, ShowsEachChangeSinceThePaintBefore) {
  struct Case {
    const char* what;
    std::function<void()> change;
    int screenRow, from, to;
    std::string expected;
  };
  // With the first empty record set to 3 the page stops after entry 2, so the number of entry 3
  // must be wiped. The window moved down by one row puts entry 1 one screen row lower.
  const Case cases[] = {
      {"war of a shown record", [] { dataState.records[2][1].war = 7; }, firstLineRow(2), 48, 50,
       "  7"},
      {"a face on another page", [] { dataState.records[40][1].faceNo = 41; }, firstLineRow(1), 64,
       67, " 40 "},
      {"the first empty record", [] { dataState.firstEmpty[1] = 3; }, firstLineRow(3), 1, 3, "   "},
      {"the language", [] { setLanguage(Language::English); }, firstLineRow(1), 25, 26, "M "},
      {"the window", [] { setWindow(1, 4, kScreenColumns, 23); }, firstLineRow(1) + 1, 1, 3, "  1"},
  };
  for (const Case& c : cases) {
    ScriptedSession session;
    fillSide(1, 100, 50);
    dataState.records[1][1].parentFaceNo = 41;
    dataState.records[1][1].parentFaceBank = 2;
    paintFirstSide(0);
    c.change();
    // Calls paintPage directly, since paintFirstSide would set the window back to row 3 and undo
    // the last case.
    paintPage(1, true);
    EXPECT_EQ(columns(session, c.screenRow, c.from, c.to), c.expected) << c.what;
    // The language outlives the paint, so it is put back for the cases and tests that follow.
    setLanguage(Language::Japanese);
  }
}

TEST(SecondLine, SkillTextThenTwoBlanksThenFormations) {
  struct Case {
    std::uint8_t skills[kSkillSlots];
    std::uint16_t formations;
    std::string expected;  // from column 24 on, then blanks to the end
  };
  // Codes 0 to 31 have a skill name; 32, 200 and 255 leave their slot empty but keep its comma.
  // Formations are listed from bit 12 down to bit 1, so bits 1 and 12 together give 水錐. Bits 0 and
  // 13 to 15 show nothing: bit 0 or bit 13 alone gives 無, and 0xFFFF gives twelve signs.
  const Case cases[] = {
      {{0, 255, 255, 255, 255, 255}, 0, sjis("火計,,,,,  無")},
      {{0, 1, 2, 3, 4, 5}, 1u << 1, sjis("火計,混乱,同討,収拾,仙術,鼓舞  錐")},
      {{31, 32, 1, 200, 2, 3}, 0, sjis("騎射,,混乱,,同討,収拾  無")},
      {{255, 255, 255, 255, 255, 255}, (1u << 1) | (1u << 12), sjis(",,,,,  水錐")},
      {{11, 255, 255, 255, 255, 255}, 1u << 0, sjis("占卜,,,,,  無")},
      {{255, 255, 255, 255, 255, 255}, 1u << 13, sjis(",,,,,  無")},
      {{255, 255, 255, 255, 255, 255}, 0xFFFF, sjis(",,,,,  水雁方長衡鋒偃魚鶴箕鈎錐")},
  };
  for (const Case& c : cases) {
    ScriptedSession session;
    fillSide(1, 100, 2);
    CharacterRecord& record = dataState.records[1][1];
    for (int slot = 0; slot < kSkillSlots; ++slot) record.skills[slot] = c.skills[slot];
    record.formations = c.formations;
    dataState.records[2][1].formations = 1u << 5;
    paintFirstSide(0);
    // Column 24 follows 23 blanks, and padding to the full width makes the comparison cover the
    // rest of the row too, where nothing may be left over.
    std::string expected = std::string(23, ' ') + c.expected;
    expected.resize(kScreenColumns, ' ');
    EXPECT_EQ(session.rowBytes(secondLineRow(1)), expected) << c.formations;
    // Record 2 has no skill to show, so its text is five commas in columns 24 to 28, and its
    // formation follows the two blanks in columns 31 and 32. This holds however long the line of
    // entry 1 is.
    EXPECT_EQ(columns(session, secondLineRow(2), 29, 32), "  " + sjis("魚"));
  }
}

// Entry 2 has no formation of its own and must show 無, not the 水 drawn just before it.
TEST(SecondLine, NoFormationAfterAnEntryThatShowedSome) {
  ScriptedSession session;
  fillSide(1, 100, 2);
  dataState.records[1][1].formations = 1u << 12;
  paintFirstSide(0);
  EXPECT_EQ(columns(session, secondLineRow(1), 29, 34), "  " + sjis("水") + "  ");
  EXPECT_EQ(columns(session, secondLineRow(2), 29, 34), "  " + sjis("無") + "  ");
}

TEST(PageExtent, FiveEntriesLeaveTheRestBlank) {
  ScriptedSession session;
  fillSide(1, 100, 5);
  paintFirstSide(0);
  EXPECT_EQ(columns(session, firstLineRow(5), 1, 3), "  5");
  EXPECT_NE(session.rowBytes(secondLineRow(5)), kBlankRow);
  // Five entries of two lines each fill window rows 1 to 10; the indicator in row 21 is still
  // drawn.
  for (int windowRow = 11; windowRow <= 20; ++windowRow)
    EXPECT_EQ(session.rowBytes(screenRowOf(windowRow)), kBlankRow) << "window row " << windowRow;
  EXPECT_EQ(columns(session, screenRowOf(21), 69, 73), " 1/1 ");
}

// When the page's first record is the first empty record nothing stops the
// page early: all ten entries show, blank records included.
TEST(PageExtent, PageStartingWithTheFirstEmptyRecordShowsTenEntries) {
  struct Case {
    int inUse, page;
    const char* firstNumber;
    const char* lastNumber;
    const char* indicator;
  };
  // With 10 records in use the first empty one is record 11, which opens page 1, counted from 0,
  // and makes a second page. With none in use it is record 1, on the one page there is.
  const Case cases[] = {{10, 1, " 11", " 20", "2/2"}, {0, 0, "  1", " 10", "1/1"}};
  for (const Case& c : cases) {
    ScriptedSession session;
    fillSide(1, 100, c.inUse);
    paintFirstSide(c.page);
    EXPECT_EQ(columns(session, firstLineRow(1), 1, 3), c.firstNumber);
    EXPECT_EQ(columns(session, firstLineRow(10), 1, 3), c.lastNumber);
    EXPECT_EQ(columns(session, firstLineRow(10), 4, 13), std::string(10, ' '));
    // Blank records hold skill code 0, which has a name, so their second line is not empty.
    EXPECT_EQ(columns(session, secondLineRow(10), 24, 28), sjis("火計,"));
    EXPECT_EQ(columns(session, screenRowOf(21), 70, 72), c.indicator);
  }
}

TEST(PageExtent, FullSideShowsTenEntriesAndSearchesEveryRecord) {
  ScriptedSession session;
  fillSide(1, 100, 100);
  // On a full side the first empty record is one past the last. The page count is then computed
  // again from it and must stay at 10, although record 101 would fall on an eleventh page.
  dataState.firstEmpty[1] = 101;
  dataState.pageCount[1] = computePageCount(1);
  ASSERT_EQ(dataState.pageCount[1], 10);
  // Record 100 has this face, so the parent is found only if the search reaches the last record.
  dataState.records[91][1].parentFaceNo = 100;
  dataState.records[91][1].parentFaceBank = 2;
  paintFirstSide(9);
  EXPECT_EQ(columns(session, firstLineRow(1), 1, 3), " 91");
  EXPECT_EQ(columns(session, firstLineRow(1), 64, 66), "100");
  EXPECT_EQ(columns(session, firstLineRow(10), 1, 3), "100");
  EXPECT_EQ(columns(session, screenRowOf(21), 70, 74), "10/10");
}

TEST(PageIndicator, PageAndCountInPlainDecimal) {
  ScriptedSession session;
  dataState.recordCount = 380;
  fillSide(1, 380, 375);
  // The first empty record is 376, which falls on the 38th page of ten.
  ASSERT_EQ(dataState.pageCount[1], 38);
  paintFirstSide(1);
  EXPECT_EQ(columns(session, screenRowOf(21), 69, 75), " 2/38  ");
}

TEST(PaintCursor, ResetGoesToTheFirstEntryOtherwiseTheRowStays) {
  for (const bool reset : {true, false}) {
    ScriptedSession session;
    fillSide(1, 100, 10);
    // Set to a row other than 1, so that a reset and a kept row give different results. Both the
    // stored row and the console's own cursor are then checked.
    rosterState.cursorRow = 7;
    paintFirstSide(0, reset);
    const int expectedRow = reset ? 1 : 7;
    EXPECT_EQ(rosterState.cursorRow, expectedRow);
    EXPECT_EQ(cursorRowInWindow(), expectedRow);
    EXPECT_EQ(cursorColumnInWindow(), 1);
  }
}

}  // namespace
