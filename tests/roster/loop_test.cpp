// The main loop: the fixed texts, the cursor rules, marks, paging, the side
// switch, the edit and save keys, and leaving with ESC.
#include <gtest/gtest.h>

#include "console/console.h"
#include "data/data_state.h"
#include "page/roster_state.h"
#include "page/roster_texts.h"
#include "page/save_texts.h"
#include "roster_test_support.h"
#include "support/keys.h"

namespace {

// Puts a text into a row of blanks at a byte column.
void place(std::string& row, int column, const std::string& text) {
  // Columns count from 1, as on the screen, so column 5 is offset 4. As many bytes are replaced as
  // text holds, which keeps the row's length; a text running past the row's end would make the row
  // longer.
  row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
}

// Byte columns, counted from 1, of each "+" in the rule on screen row 2. Two tests share them: one
// builds the expected rule from them, the other looks at the same columns of an entry line, so a
// moved column has to suit both.
const int kRulePlusColumns[] = {4, 13, 24, 27, 31, 35, 41, 47, 51, 55, 59, 63, 67, 73, 76};

TEST(FixedTexts, HeaderRuleAndHelpByteForByte) {
  ScriptedSession session;
  fillSide(1, 100, 3);
  // ESC alone is enough: the fixed texts are painted before the loop reads its first key.
  runLoop(session, keyBytes(kKeyEsc));

  // Each word is placed by its byte column, and a full-width character takes two bytes in
  // Shift-JIS. The last word starts at 74 and fills 74 and 75, so the header is exactly 75 bytes
  // and the 80-column row ends in five blanks.
  std::string header(75, ' ');
  const struct {
    int column;
    const char* text;
  } words[] = {{1, "No."}, {5, "名前(漢)"}, {14, "名前(仮)"}, {25, "性"}, {29, "相"},
               {33, "歳"}, {38, "兵"},      {43, "勇名"},     {49, "武"}, {53, "知"},
               {57, "政"}, {61, "魅"},      {65, "親"},       {70, "顔"}, {74, "順"}};
  for (const auto& word : words) place(header, word.column, sjis(word.text));
  EXPECT_EQ(rosterTexts().header, header);
  EXPECT_EQ(columns(session, 1, 1, 80), header + "     ");

  std::string rule(76, '-');
  for (int column : kRulePlusColumns) place(rule, column, "+");
  EXPECT_EQ(rosterTexts().rule, rule);
  EXPECT_EQ(columns(session, 2, 1, 76), rule);

  const std::string help =
      sjis("[↑↓]移動 [UP/DW]ページ [SPC]マーク [C]コピー [D]削除 [RET]切替 [ESC]終了");
  // The length is checked on the expected text itself, since the row comparison below relies on
  // it: 74 bytes and six blanks make the 80 columns.
  EXPECT_EQ(help.size(), 74u);
  EXPECT_EQ(rosterTexts().help, help);
  EXPECT_EQ(session.rowBytes(24), help + "      ");

  // The window covers rows 3 to 23, which leaves the header and rule above it and the help on row
  // 24 below it. Window row 1 is therefore screen row 3, and the message line, window row 21, is
  // screen row 23.
  EXPECT_EQ(consoleScreen().windowTop, 3);
  EXPECT_EQ(consoleScreen().windowBottom, 23);
  EXPECT_EQ(consoleScreen().windowLeft, 1);
  EXPECT_EQ(consoleScreen().windowRight, kScreenColumns);
}

// Lengths are in Shift-JIS bytes, which equal screen columns here. The limit of 43 used below is
// the length of the copy question and of the blanks that wipe it.
TEST(FixedTexts, MessageLengths) {
  const RosterTexts& texts = rosterTexts();
  const struct {
    const std::string& text;
    std::size_t bytes;
  } cases[] = {{texts.copyQuestion, 43},  {texts.deleteQuestion, 41},
               {texts.questionBlank, 43}, {texts.dataChanged, 26},
               {texts.noParent, 3},       {texts.formationAbbrevTable, 26}};
  for (const auto& c : cases) EXPECT_EQ(c.text.size(), c.bytes) << c.text;
  // The results of our own still fit under the copy question and its
  // blanking, so that no tail of them survives the next question.
  EXPECT_LE(texts.targetFullBefore.size() + 2 + texts.targetFullAfter.size(), 43u);
  EXPECT_LE(texts.noCopyTarget.size(), 43u);
  EXPECT_LE(texts.nothingToCopy.size(), 43u);
}

// Every "+" of the rule stands over a blank of the entry line, except the
// age's sign column 31; the line ends before column 76.
TEST(FixedTexts, RuleFallsOnTheEntryLinesBlankColumns) {
  ScriptedSession session;
  fillSide(1, 100, 1);
  // This code makes the age negative, so that its minus sign fills column 31. With an age that
  // shows no sign, the one exception among the plus columns would go untested.
  dataState.records[1][1].ageCode = 200;
  runLoop(session, keyBytes(kKeyEsc));
  const std::string entry = session.rowBytes(3);
  for (int column : kRulePlusColumns) {
    const char expected = column == 31 ? '-' : ' ';
    EXPECT_EQ(entry[static_cast<std::size_t>(column - 1)], expected) << "column " << column;
  }
}

// The keys of a case leave out the closing ESC, which the loop below adds. Entries are numbered 1
// to 10 within the page, not by record.
TEST(CursorKeys, StayOnTheEntriesInUse) {
  struct Case {
    const char* what;
    int inUse;
    std::string keys;
    int expectedEntry;
  };
  // With three entries in use, DOWN goes 1, 2, 3 and back to 1, and UP from 1 goes to 3, so blank
  // entries are skipped. A page that starts with the first empty record differs: DOWN walks
  // through all ten blank entries, while UP from entry 1 stays there. With 20 entries the third
  // page starts at record 21 and follows that second rule.
  const Case cases[] = {
      {"3 entries: down from 3", 3, keyBytes(kKeyDown, kKeyDown, kKeyDown), 1},
      {"3 entries: down twice", 3, keyBytes(kKeyDown, kKeyDown), 3},
      {"3 entries: up from 1", 3, keyBytes(kKeyUp), 3},
      {"3 entries: up from 2", 3, keyBytes(kKeyDown, kKeyUp), 1},
      {"10 entries: up from 1", 10, keyBytes(kKeyUp), 10},
      {"10 entries: down from 10", 10, keyBytes(kKeyUp, kKeyDown), 1},
      {"empty side: up from 1", 0, keyBytes(kKeyUp), 1},
      {"empty side: up from 2", 0, keyBytes(kKeyDown, kKeyUp), 1},
      {"empty side: down through all ten", 0, repeatedKey(9, kKeyDown), 10},
      {"empty side: down past ten", 0, repeatedKey(10, kKeyDown), 1},
      {"13 entries, second page: up from 1", 13, keyBytes(kKeyRollDown, kKeyUp), 3},
      {"13 entries, second page: down from 3", 13,
       keyBytes(kKeyRollDown, kKeyDown, kKeyDown, kKeyDown), 1},
      {"20 entries, third page starts empty: up from 2", 20,
       keyBytes(kKeyRollDown, kKeyRollDown, kKeyDown, kKeyUp), 1},
      {"down arrow and up arrow", 5,
       keyBytes(codeKey(kKeyDown), codeKey(kKeyDown), codeKey(kKeyUp)), 2},
  };
  for (const Case& c : cases) {
    ScriptedSession session;
    fillSide(1, 100, c.inUse);
    runLoop(session, keyBytes(c.keys, kKeyEsc));
    EXPECT_EQ(cursorEntry(), c.expectedEntry) << c.what;
    // The state and the console's real cursor are compared, as a move that updated just one of
    // them would leave the next key acting on another entry than the one shown.
    EXPECT_EQ(cursorRowInWindow(), rosterState.cursorRow) << c.what;
    EXPECT_EQ(cursorColumnInWindow(), 1) << c.what;
  }
}

TEST(CursorKeys, FullSideHasNoBlankEntries) {
  ScriptedSession session;
  fillSide(1, 100, 100);
  // 101, one past the last record, is how a side without an empty record is marked. Nine page
  // turns then reach page index 9, where UP wraps from entry 1 to entry 10 because no blank entry
  // is there to skip.
  dataState.firstEmpty[1] = 101;
  dataState.pageCount[1] = computePageCount(1);
  runLoop(session, keyBytes(repeatedKey(9, kKeyRollDown), kKeyUp, kKeyEsc));
  EXPECT_EQ(rosterState.currentPage, 9);
  EXPECT_EQ(cursorEntry(), 10);
}

TEST(MarkKey, TogglesAndWritesOverTheNumbersFirstColumn) {
  struct Case {
    const char* what;
    int recordCount, inUse;
    std::string keys;
    int markedEntry;
    bool marked;
    std::string numberColumns;  // columns 1-3 of the marked entry's row
    int expectedEntry;
  };
  // Ten turns lead from page index 0 to 10, which shows records 101 to 110, so entry 2 there is
  // record 102.
  const std::string page11 = repeatedKey(10, kKeyRollDown);
  // The asterisk takes the hundreds column, and unmarking writes a blank there, not the digit: 102
  // becomes "*02" and then " 02". SPACE also moves the cursor on, so the unmarking cases need UP
  // first: DOWN to 2, SPACE marks it and goes to 3, UP returns to 2, SPACE unmarks it and goes to
  // 3.
  const Case cases[] = {
      {"entry 2 marked", 100, 5, keyBytes(kKeyDown, kKeySpace), 2, true, "* 2", 3},
      {"next entry is the first empty one", 100, 2, keyBytes(kKeyDown, kKeySpace), 2, true, "* 2",
       1},
      {"entry 2 unmarked again", 100, 5, keyBytes(kKeyDown, kKeySpace, kKeyUp, kKeySpace), 2, false,
       "  2", 3},
      {"record 102 marked", 380, 200, keyBytes(page11, kKeyDown, kKeySpace), 2, true, "*02", 3},
      {"record 102 unmarked", 380, 200, keyBytes(page11, kKeyDown, kKeySpace, kKeyUp, kKeySpace), 2,
       false, " 02", 3},
      {"entry 10 wraps to entry 1", 100, 10, keyBytes(kKeyUp, kKeySpace), 10, true, "*10", 1},
  };
  for (const Case& c : cases) {
    ScriptedSession session;
    fillSide(1, c.recordCount, c.inUse);
    runLoop(session, keyBytes(c.keys, kKeyEsc));
    EXPECT_EQ(rosterState.marks[c.markedEntry], c.marked) << c.what;
    // An entry takes two window rows, so entry 2 starts on window row 3, which is screen row 5.
    const int row = screenRowOf(2 * c.markedEntry - 1);
    EXPECT_EQ(columns(session, row, 1, static_cast<int>(c.numberColumns.size())), c.numberColumns)
        << c.what;
    EXPECT_EQ(cursorEntry(), c.expectedEntry) << c.what;
    // Counting over the whole array catches a mark set on an entry other than the expected one.
    int marksSet = 0;
    for (bool mark : rosterState.marks) marksSet += mark ? 1 : 0;
    EXPECT_EQ(marksSet, c.marked ? 1 : 0) << c.what;
  }
}

TEST(MarkKey, RepeatedSpaceMarksDownThePage) {
  ScriptedSession session;
  fillSide(1, 100, 3);
  runLoop(session, keyBytes(repeatedKey(4, kKeySpace), kKeyEsc));  // entries 1, 2, 3, then 1 again
  // The fourth SPACE lands on entry 1 again and takes back the mark that the first one set, then
  // moves on to entry 2.
  EXPECT_FALSE(rosterState.marks[1]);
  EXPECT_TRUE(rosterState.marks[2]);
  EXPECT_TRUE(rosterState.marks[3]);
  EXPECT_EQ(cursorEntry(), 2);
}

TEST(PageKeys, TurnPagesAndClearMarks) {
  struct Case {
    const char* what;
    int inUse;
    std::string keys;
    int page, entry;
    std::string firstNumber;  // columns 1-3 of screen row 3
    std::string indicator;
  };
  // DOWN and SPACE mark entry 2 and leave the cursor on 3 before the key under test. A page that
  // really turns puts the cursor on entry 1; a key that can't turn leaves it on 3.
  const Case cases[] = {
      {"7 turns forward", 25, keyBytes(kKeyDown, kKeySpace, '7'), 1, 1, " 11", "2/3"},
      {"ROLL DOWN turns forward", 25, keyBytes(kKeyDown, kKeySpace, codeKey(kKeyRollDown)), 1, 1,
       " 11", "2/3"},
      {"6 turns back", 25, keyBytes(kKeyRollDown, kKeyRollDown, kKeyDown, kKeySpace, '6'), 1, 1,
       " 11", "2/3"},
      {"ROLL UP turns back", 25, keyBytes(kKeyRollDown, kKeyDown, kKeySpace, codeKey(kKeyRollUp)),
       0, 1, "  1", "1/3"},
      // At either end nothing is repainted: the asterisk stays, the mark goes.
      {"6 on the first page", 25, keyBytes(kKeyDown, kKeySpace, '6'), 0, 3, "  1", "1/3"},
      {"7 on the last page", 25, keyBytes(kKeyRollDown, kKeyRollDown, kKeyDown, kKeySpace, '7'), 2,
       3, " 21", "3/3"},
      {"7 on the only page", 5, keyBytes(kKeyDown, kKeySpace, '7'), 0, 3, "  1", "1/1"},
  };
  for (const Case& c : cases) {
    ScriptedSession session;
    fillSide(1, 100, c.inUse);
    runLoop(session, keyBytes(c.keys, kKeyEsc));
    EXPECT_EQ(rosterState.currentPage, c.page) << c.what;
    EXPECT_EQ(cursorEntry(), c.entry) << c.what;
    EXPECT_EQ(columns(session, 3, 1, 3), c.firstNumber) << c.what;
    EXPECT_EQ(columns(session, screenRowOf(21), 70, 69 + static_cast<int>(c.indicator.size())),
              c.indicator)
        << c.what;
    // The expected entry doubles as the sign of a repaint. Screen row 5 belongs to entry 2, whose
    // asterisk goes away just when the page is drawn anew, while the marks themselves are cleared
    // in both cases.
    const bool repainted = c.entry == 1;
    EXPECT_EQ(columns(session, 5, 1, 1), repainted ? " " : "*") << c.what;
    for (bool mark : rosterState.marks) EXPECT_FALSE(mark) << c.what;
  }
}

TEST(SwitchSide, ShowsTheOtherSideFromItsFirstPage) {
  for (const std::uint8_t key : {kKeyTab, kKeyReturn}) {
    ScriptedSession session;
    fillSide(1, 100, 25);
    fillSide(2, 100, 3);
    dataState.records[1][2] = makeRecord("孫権");
    dataState.hasSecondFile = true;
    // Page, cursor and mark are all moved off their starting values first, so that the checks
    // below can tell a reset from a value that was never changed.
    runLoop(session, keyBytes(kKeyRollDown, kKeyDown, kKeySpace, key, kKeyEsc));
    EXPECT_EQ(rosterState.currentSide, 2);
    EXPECT_EQ(rosterState.currentPage, 0);
    EXPECT_EQ(cursorEntry(), 1);
    for (bool mark : rosterState.marks) EXPECT_FALSE(mark);
    EXPECT_EQ(columns(session, 3, 1, 8), "  1 " + sjis("孫権"));
    // Screen row 9 is where entry 4 would start.
    EXPECT_EQ(columns(session, 9, 1, 3), "   ");  // side 2 has 3 entries
    EXPECT_EQ(columns(session, screenRowOf(21), 70, 72), "1/1");
  }
}

TEST(SwitchSide, BackAndForthReturnsToTheFirstSide) {
  ScriptedSession session;
  fillSide(1, 100, 25);
  fillSide(2, 100, 3);
  dataState.hasSecondFile = true;
  // Side 1 is left on its second page yet comes back on its first: a side's page is not remembered
  // across the switch.
  runLoop(session, keyBytes(kKeyRollDown, kKeyTab, kKeyTab, kKeyEsc));
  EXPECT_EQ(rosterState.currentSide, 1);
  EXPECT_EQ(rosterState.currentPage, 0);
  EXPECT_EQ(columns(session, screenRowOf(21), 70, 72), "1/3");
}

// Without a second file TAB and RETURN leave the screen and the state as
// they were without them.
TEST(SwitchSide, WithoutASecondFileNothingChanges) {
  // The state is returned by value because both runs play on the same global rosterState, and the
  // second would otherwise overwrite what the first left. The rows are collected as one string, so
  // a change anywhere on the screen shows.
  auto run = [](const std::string& keys, std::string& screen) {
    ScriptedSession session;
    fillSide(1, 100, 25);
    runLoop(session, keyBytes(keys, kKeyEsc));
    for (int row = 1; row <= kScreenRows; ++row) screen += session.rowBytes(row);
    return rosterState;
  };
  std::string plain, switched;
  const RosterState before = run(keyBytes(kKeyRollDown, kKeyDown, kKeySpace), plain);
  const RosterState after =
      run(keyBytes(kKeyRollDown, kKeyDown, kKeySpace, kKeyTab, kKeyReturn), switched);
  EXPECT_EQ(switched, plain);
  EXPECT_EQ(after.currentSide, 1);
  EXPECT_EQ(after.currentPage, before.currentPage);
  EXPECT_EQ(after.cursorRow, before.cursorRow);
  EXPECT_TRUE(after.marks[2]);
  EXPECT_EQ(cursorRowInWindow(), after.cursorRow);
}

TEST(EditKey, RepaintsKeepingTheCursorAndTheMarks) {
  for (const std::string& key : {std::string("e"), std::string("E"), codeKey(functionKey(4))}) {
    ScriptedSession session;
    fillSide(1, 100, 5);
    // The first ESC leaves the edit and the second ends the loop. SPACE has already moved the
    // cursor from the marked entry 2 to entry 3, whose window row is 5.
    runLoop(session, keyBytes(kKeyDown, kKeySpace, key, kKeyEsc, kKeyEsc));
    EXPECT_EQ(cursorEntry(), 3);
    EXPECT_TRUE(rosterState.marks[2]);
    EXPECT_EQ(columns(session, 5, 1, 3), "  2");  // the repaint drew no asterisk
    EXPECT_EQ(cursorRowInWindow(), 5);
  }
}

// The save prompt takes the next key as its answer (DOWN's code byte here) and the
// cursor goes back to its entry.
TEST(SaveKey, PromptTakesTheAnswerAndTheCursorReturns) {
  for (const char key : {'s', 'S'}) {
    ScriptedSession session;
    fillSide(1, 100, 5);
    // Had the loop received the DOWN meant for the prompt, the cursor would end on entry 4 instead
    // of 3.
    runLoop(session, keyBytes(kKeyDown, kKeyDown, key, kKeyDown, kKeyEsc));
    EXPECT_EQ(cursorEntry(), 3);
    EXPECT_EQ(cursorRowInWindow(), 5);
    EXPECT_EQ(cursorColumnInWindow(), 1);
  }
}

TEST(Leaving, EscWithAKeyWaitingHasNoEffect) {
  ScriptedSession session;
  fillSide(1, 100, 5);
  // The first ESC is followed by a waiting key and is dropped, so DOWN still moves to entry 2. The
  // last ESC has nothing behind it and ends the loop.
  runLoop(session, keyBytes(kKeyEsc, kKeyDown, kKeyEsc));
  EXPECT_EQ(cursorEntry(), 2);
  EXPECT_EQ(session.keys.keysLeft(), 0u);
}

TEST(Leaving, WithoutChangesReturnsAtOnceAndSilently) {
  ScriptedSession session;
  fillSide(1, 100, 5);
  runLoop(session, keyBytes(kKeyDown, kKeyEsc));
  // Columns 1 to 69 are the message part of this row; the page indicator starts at column 70.
  EXPECT_EQ(columns(session, screenRowOf(21), 1, 69), std::string(69, ' '));
  EXPECT_TRUE(session.keys.pauses().empty());
}

// No ESC: the loop blocks for the next key instead of returning.
TEST(Leaving, OnlyEscEndsTheLoop) {
  ScriptedSession session;
  fillSide(1, 100, 5);
  // The script throws when it is asked for a key it doesn't have, which proves that the loop was
  // still waiting. Both DOWN keys were handled before that, hence entry 3.
  EXPECT_THROW(runLoop(session, keyBytes(kKeyDown, kKeyDown)), KeyScriptExhausted);
  EXPECT_EQ(cursorEntry(), 3);
}

TEST(Leaving, WithChangesOffersToSave) {
  ScriptedSession session;
  fillSide(1, 100, 5);
  // Setting the flag by hand is enough, as the offer depends on it and not on an actual edit.
  dataState.modified = true;
  // The offer waits for its answer, which this script does not give.
  EXPECT_THROW(runLoop(session, keyBytes(kKeyEsc)), KeyScriptExhausted);
  EXPECT_EQ(columns(session, screenRowOf(21), 1, 26), rosterTexts().dataChanged);
}

// A message that stays on the line (an undo's, a find's) is blanked before
// a question is written there: no rest of it stands after a shorter one.
TEST(Questions, StandOnABlankMessageLine) {
  // Ten full-width characters that no entry holds: the message naming them
  // is 46 bytes, longer than the copy and delete questions.
  const std::string notFound = keyBytes("/", sjis("ヲヲヲヲヲヲヲヲヲヲ"), kKeyReturn);
  // Without the blanking, the 46-byte message would leave its last 3 bytes after the 43-byte copy
  // question and its last 5 after the 41-byte delete question.
  const struct {
    const char* name;
    std::string keys;  // a message, then the key that asks
    std::string question;
  } cases[] = {
      {"SaveAfterAnUndo", keyBytes("E5", "77", kKeyReturn, "uS"), saveTexts().question},
      {"SaveAfterNothingToFindAgain", "nS", saveTexts().question},
      {"CopyAfterANameNotFound", notFound + "C", rosterTexts().copyQuestion},
      {"DeleteAfterANameNotFound", notFound + "D", rosterTexts().deleteQuestion},
  };
  for (const auto& c : cases) {
    ScriptedSession session;
    fillSide(1, 100, 5);
    // The question waits for its answer, which the script does not give.
    EXPECT_THROW(runLoop(session, c.keys), KeyScriptExhausted) << c.name;
    // The expected line is all blanks but for the question at column 1, so any leftover byte up to
    // column 69 fails the comparison.
    std::string line(69, ' ');
    place(line, 1, c.question);
    EXPECT_EQ(columns(session, screenRowOf(21), 1, 69), line) << c.name;
  }
}

}  // namespace
