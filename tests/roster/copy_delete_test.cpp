// Copy and delete: the questions and results on the message line, which
// records move (every byte of them), firstEmpty on both sides, full sides,
// a missing second file and blank entries.
#include <gtest/gtest.h>

#include "console/console.h"
#include "data/data_state.h"
#include "page/roster_state.h"
#include "page/roster_texts.h"
#include "roster_test_support.h"
#include "support/keys.h"

namespace {

std::string messageLine(const ScriptedSession& session) {
  return columns(session, screenRowOf(21), 1, 69);
}

std::string sideBytes(int side) {
  std::string bytes;
  for (int i = 1; i <= kMaxRecordCount; ++i) bytes += recordBytes(dataState.records[i][side]);
  return bytes;
}

// Side 1 and side 2 loaded from files, every record byte told apart.
void loadBothSides(int inUse1, int inUse2) {
  fillSeeded(1, 100, inUse1);
  fillSeeded(2, 100, inUse2);
  dataState.hasSecondFile = true;
}

// Every record of side up to recordCount in use.
void makeFull(int side) {
  fillSeeded(side, 100, 100);
  dataState.firstEmpty[side] = 101;
  dataState.pageCount[side] = computePageCount(side);
}

// A run that changes records ends with the offer to save; "n" declines it.
constexpr char kDeclineSave[] = "n";

TEST(CopyKey, MarkedEntriesLandInEntryOrderAtTheOtherSidesEnd) {
  WatchedRun run;
  loadBothSides(40, 7);
  const std::string untouchedSide1 = sideBytes(1);
  run.run(keyBytes(kKeyRollDown, kKeyRollDown, kKeyDown, kKeySpace, kKeyDown, kKeyDown, kKeySpace,
                   "cy", kKeyEsc),
          kDeclineSave);  // page 3, marks on entries 2 and 5
  EXPECT_EQ(recordBytes(dataState.records[8][2]), recordBytes(seededRecord(1022)));
  EXPECT_EQ(recordBytes(dataState.records[9][2]), recordBytes(seededRecord(1025)));
  EXPECT_EQ(recordBytes(dataState.records[10][2]), recordBytes(CharacterRecord{}));
  EXPECT_EQ(dataState.firstEmpty[2], 10);
  EXPECT_TRUE(rosterState.marks[2]);
  EXPECT_TRUE(rosterState.marks[5]);
  EXPECT_EQ(rosterState.currentSide, 1);
  EXPECT_EQ(rosterState.currentPage, 2);
  EXPECT_EQ(cursorEntry(), 6);
  EXPECT_EQ(sideBytes(1), untouchedSide1);
  EXPECT_TRUE(dataState.modified);
  EXPECT_EQ(run.timesShown(rosterTexts().copied), 1);
}

TEST(CopyKey, WithoutMarksTheCursorsEntry) {
  WatchedRun run;
  loadBothSides(40, 7);
  run.run(keyBytes(kKeyRollDown, kKeyRollDown, kKeyDown, kKeyDown, kKeyDown, "cy", kKeyEsc),
          kDeclineSave);
  EXPECT_EQ(recordBytes(dataState.records[8][2]), recordBytes(seededRecord(1024)));
  EXPECT_EQ(dataState.firstEmpty[2], 9);
}

TEST(CopyKey, FromTheSecondSideOntoTheFirst) {
  WatchedRun run;
  loadBothSides(5, 3);
  run.run(keyBytes(kKeyTab, kKeyDown, kKeyDown, "cY", kKeyEsc), kDeclineSave);
  EXPECT_EQ(recordBytes(dataState.records[6][1]), recordBytes(seededRecord(2003)));
  EXPECT_EQ(dataState.firstEmpty[1], 7);
  EXPECT_EQ(dataState.firstEmpty[2], 4);
}

// The page count stays as loaded: the third page holds record 21 but the
// page keys stop at the second.
TEST(CopyKey, ElevenCopiesGoBeyondTheLoadedPageCount) {
  WatchedRun run;
  loadBothSides(5, 10);
  std::string keys;
  for (int i = 0; i < 11; ++i) keys += "cy";
  run.run(keyBytes(keys, kKeyTab, kKeyRollDown, kKeyRollDown, kKeyRollDown, kKeyEsc), kDeclineSave);
  for (int n = 11; n <= 21; ++n)
    EXPECT_EQ(recordBytes(dataState.records[n][2]), recordBytes(seededRecord(1001))) << n;
  EXPECT_EQ(dataState.firstEmpty[2], 22);
  EXPECT_EQ(dataState.pageCount[2], 2);
  EXPECT_EQ(rosterState.currentPage, 1);
}

TEST(CopyKey, OntoAFullSideCopiesWhatFitsAndSaysHowManyDidNot) {
  struct Case {
    const char* what;
    int targetInUse;
    int copied;
    const char* notCopied;
  };
  const Case cases[] = {{"two of three fit", 98, 2, "1"}, {"none fits", 100, 0, "3"}};
  for (const Case& c : cases) {
    WatchedRun run;
    loadBothSides(5, c.targetInUse);
    if (c.targetInUse == 100) makeFull(2);
    const std::string before = sideBytes(2);
    run.run(keyBytes(kKeySpace, kKeySpace, kKeySpace, "cy", kKeyEsc),
            c.copied > 0 ? kDeclineSave : "");  // marks on entries 1 to 3
    for (int i = 0; i < c.copied; ++i)
      EXPECT_EQ(recordBytes(dataState.records[c.targetInUse + 1 + i][2]),
                recordBytes(seededRecord(1001 + i)))
          << c.what;
    // Only records 1 to 100 may change.
    const std::size_t inTable = 100 * recordBytes(CharacterRecord{}).size();
    EXPECT_EQ(sideBytes(2).substr(inTable), before.substr(inTable)) << c.what;
    EXPECT_EQ(dataState.firstEmpty[2], 101) << c.what;
    EXPECT_EQ(dataState.modified, c.copied > 0) << c.what;
    EXPECT_EQ(
        run.timesShown(sjis("コピー先が一杯です。") + c.notCopied + sjis("件コピーできません")), 1)
        << c.what;
  }
}

TEST(CopyKey, WithoutASecondFileChangesNothingAndSaysSo) {
  for (const int recordCount : {100, 380}) {
    WatchedRun run;
    fillSeeded(1, recordCount, 5);
    const std::string side1 = sideBytes(1), side2 = sideBytes(2);
    run.run(keyBytes(kKeySpace, "cy", kKeyEsc));
    EXPECT_EQ(sideBytes(1), side1);
    EXPECT_EQ(sideBytes(2), side2);
    EXPECT_EQ(dataState.firstEmpty[2], 0);
    EXPECT_FALSE(dataState.modified);
    EXPECT_EQ(messageLine(run.session), asShown(sjis("コピー先のデータがありません")));
  }
}

// Blank entries are copied as nothing, so that the other side's entries in
// use stay records 1 to firstEmpty - 1; a record in use kept after the
// first empty one still counts.
TEST(CopyKey, EmptyRecordsAreNotCopied) {
  struct Case {
    const char* what;
    std::string keys;
    std::string result;
    int copied;
  };
  const Case cases[] = {
      {"cursor on a blank entry", keyBytes(kKeyRollDown, "cy", kKeyEsc),
       sjis("コピーするデータがありません"), 0},
      {"marked blank and kept entries",
       keyBytes(kKeyRollDown, kKeySpace, kKeyDown, kKeySpace, "cy", kKeyEsc), rosterTexts().copied,
       1},
  };
  for (const Case& c : cases) {
    WatchedRun run;
    loadBothSides(10, 3);
    dataState.records[13][1] = seededRecord(13);
    run.run(c.keys, c.copied > 0 ? kDeclineSave : "");
    EXPECT_EQ(dataState.firstEmpty[2], 4 + c.copied) << c.what;
    if (c.copied > 0) {
      EXPECT_EQ(recordBytes(dataState.records[4][2]), recordBytes(seededRecord(13))) << c.what;
    }
    EXPECT_EQ(recordBytes(dataState.records[4 + c.copied][2]), recordBytes(CharacterRecord{}))
        << c.what;
    EXPECT_EQ(dataState.modified, c.copied > 0) << c.what;
    EXPECT_EQ(run.timesShown(c.result), 1) << c.what;
  }
}

TEST(CopyKey, AnyAnswerButYesCopiesNothing) {
  const std::string answers[] = {"n", "N", keyBytes(kKeySpace), keyBytes(kKeyReturn),
                                 keyBytes(kNoCharacterKey)};
  for (const std::string& answer : answers) {
    WatchedRun run;
    loadBothSides(5, 3);
    const std::string side2 = sideBytes(2);
    // A 0 answer is one byte; the loop then reads the DOWN code byte as its next key.
    run.run(keyBytes('c', answer, kKeyDown, kKeyEsc));
    EXPECT_EQ(sideBytes(2), side2);
    EXPECT_FALSE(dataState.modified);
    EXPECT_EQ(messageLine(run.session), asShown(rosterTexts().notCopied));
    EXPECT_EQ(cursorEntry(), 2);
  }
}

TEST(ConfirmKeys, QuestionWaitsOnTheMessageLine) {
  struct Case {
    char key;
    const std::string& question;
  };
  const Case cases[] = {{'c', rosterTexts().copyQuestion}, {'D', rosterTexts().deleteQuestion}};
  for (const Case& c : cases) {
    WatchedRun run;
    loadBothSides(5, 3);
    EXPECT_THROW(run.run(std::string(1, c.key)), KeyScriptExhausted);
    EXPECT_EQ(messageLine(run.session), asShown(c.question)) << c.key;
  }
}

TEST(CopyKey, EscAsTheAnswerThenEndsTheLoop) {
  WatchedRun run;
  loadBothSides(5, 3);
  run.run(keyBytes('C', kKeyEsc));
  EXPECT_EQ(messageLine(run.session), asShown(rosterTexts().notCopied));
  EXPECT_EQ(run.screen.keysLeft(), 0u);
}

// ROLL UP gives 0 and 0x36: the 0 answers "no", the 0x36 turns the page.
TEST(CopyKey, RollUpAsTheAnswerIsNoAndThenThePreviousPage) {
  WatchedRun secondPage;
  loadBothSides(25, 3);
  const std::string side2 = sideBytes(2);
  secondPage.run(keyBytes(kKeyRollDown, 'c', codeKey(kKeyRollUp), kKeyEsc));
  EXPECT_EQ(rosterState.currentPage, 0);
  EXPECT_EQ(sideBytes(2), side2);
  EXPECT_EQ(secondPage.timesShown(rosterTexts().notCopied), 1);
  EXPECT_EQ(messageLine(secondPage.session), asShown(""));  // the page turn repainted

  WatchedRun firstPage;
  loadBothSides(25, 3);
  firstPage.run(keyBytes(kKeySpace, 'c', codeKey(kKeyRollUp), kKeyEsc));
  EXPECT_EQ(messageLine(firstPage.session), asShown(rosterTexts().notCopied));  // no repaint
  EXPECT_FALSE(rosterState.marks[1]);
}

TEST(CopyKey, ResultStaysWhileTheCursorMovesAndF2Copies) {
  WatchedRun run;
  loadBothSides(5, 3);
  run.run(keyBytes(codeKey(functionKey(2)), 'y', kKeyDown, kKeyDown, kKeyEsc), kDeclineSave);
  EXPECT_EQ(dataState.firstEmpty[2], 5);
  // Shown while the loop waited for each cursor key and for the ESC.
  EXPECT_EQ(run.timesShown(rosterTexts().copied), 3);
  EXPECT_EQ(cursorEntry(), 3);
}

TEST(DeleteKey, ClosesTheGapAndShowsOneEntryLess) {
  WatchedRun run;
  fillSeeded(1, 100, 5);
  dataState.records[60][1] = seededRecord(60);  // kept after the first empty record
  dataState.records[100][1] = seededRecord(100);
  run.run(keyBytes(kKeyDown, kKeyDown, "dy", kKeyEsc), kDeclineSave);
  const int formerOf[] = {0, 1, 2, 4, 5};
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(recordBytes(dataState.records[n][1]), recordBytes(seededRecord(1000 + formerOf[n])))
        << n;
  EXPECT_EQ(recordBytes(dataState.records[5][1]), recordBytes(CharacterRecord{}));
  EXPECT_EQ(recordBytes(dataState.records[59][1]), recordBytes(seededRecord(60)));
  EXPECT_EQ(recordBytes(dataState.records[99][1]), recordBytes(seededRecord(100)));
  EXPECT_EQ(recordBytes(dataState.records[100][1]), recordBytes(seededRecord(100)));
  EXPECT_EQ(dataState.firstEmpty[1], 5);
  EXPECT_EQ(dataState.pageCount[1], 1);
  EXPECT_TRUE(dataState.modified);
  EXPECT_EQ(run.timesShown(rosterTexts().deleted), 1);
  EXPECT_EQ(run.screen.pauses().front(), 1000);
  EXPECT_EQ(cursorEntry(), 1);
  EXPECT_EQ(columns(run.session, screenRowOf(7), 1, 3), "  4");
  EXPECT_EQ(run.session.rowBytes(screenRowOf(9)), std::string(kScreenColumns, ' '));
}

TEST(DeleteKey, LastEntryInUseMovesTheBlankRecordsUp) {
  WatchedRun run;
  fillSeeded(1, 100, 5);
  dataState.records[7][1] = seededRecord(7);
  run.run(keyBytes(kKeyDown, kKeyDown, kKeyDown, kKeyDown, codeKey(functionKey(3)), 'y', kKeyEsc),
          kDeclineSave);
  EXPECT_EQ(recordBytes(dataState.records[5][1]), recordBytes(CharacterRecord{}));
  EXPECT_EQ(recordBytes(dataState.records[6][1]), recordBytes(seededRecord(7)));
  EXPECT_EQ(dataState.firstEmpty[1], 5);
}

// A full side's last record is emptied (its name's first byte only), so
// it does not stand twice.
TEST(DeleteKey, FullSideLeavesItsLastRecordEmpty) {
  struct Case {
    const char* what;
    std::string keys;
    int deleted;
  };
  const Case cases[] = {{"first record", "dy", 1},
                        {"last record", keyBytes(repeatedKey(9, kKeyRollDown), kKeyUp, "dy"), 100}};
  for (const Case& c : cases) {
    WatchedRun run;
    makeFull(1);
    run.run(keyBytes(c.keys, repeatedKey(9, kKeyRollDown), kKeyUp, kKeyEsc), kDeclineSave);
    for (int n = 1; n <= 99; ++n) {
      const int former = n < c.deleted ? n : n + 1;
      EXPECT_EQ(recordBytes(dataState.records[n][1]), recordBytes(seededRecord(1000 + former)))
          << c.what << " " << n;
    }
    CharacterRecord last = seededRecord(1100);
    last.nameKanji[0] = 0;
    EXPECT_EQ(recordBytes(dataState.records[100][1]), recordBytes(last)) << c.what;
    EXPECT_EQ(dataState.firstEmpty[1], 100) << c.what;
    EXPECT_TRUE(dataState.modified) << c.what;
    // Page 10 now ends with a blank entry, which the cursor skips.
    EXPECT_EQ(cursorEntry(), 9) << c.what;
    EXPECT_EQ(run.session.rowBytes(screenRowOf(19)), std::string(kScreenColumns, ' ')) << c.what;
  }
}

// On a page that starts with the first empty record the cursor can stand
// on a blank entry; deleting there changes nothing and says so.
TEST(DeleteKey, BlankEntryDeletesNothing) {
  struct Case {
    const char* what;
    int inUse;
    std::string keys;
  };
  const Case cases[] = {
      {"empty side", 0, keyBytes(kKeyDown, kKeyDown, "dy", kKeyEsc)},
      {"page after ten entries", 10, keyBytes(kKeyRollDown, kKeyDown, kKeyDown, "dy", kKeyEsc)}};
  for (const Case& c : cases) {
    WatchedRun run;
    fillSeeded(1, 100, c.inUse);
    const std::string before = sideBytes(1);
    run.run(c.keys);
    EXPECT_EQ(sideBytes(1), before) << c.what;
    EXPECT_EQ(dataState.firstEmpty[1], c.inUse + 1) << c.what;
    EXPECT_FALSE(dataState.modified) << c.what;
    EXPECT_EQ(run.timesShown(rosterTexts().notDeleted), 1) << c.what;
    EXPECT_EQ(run.screen.pauses(), std::vector<int>{1000}) << c.what;
    EXPECT_EQ(cursorEntry(), 1) << c.what;
  }
}

TEST(DeleteKey, NoRepaintsAfterThePauseKeepingTheMarks) {
  WatchedRun run;
  fillSeeded(1, 100, 5);
  dataState.records[2][1] = makeRecord("武将");
  const std::string before = sideBytes(1);
  run.run(keyBytes(kKeyDown, kKeySpace, "dn", kKeyEsc));
  EXPECT_EQ(sideBytes(1), before);
  EXPECT_FALSE(dataState.modified);
  EXPECT_EQ(run.timesShown(rosterTexts().notDeleted), 1);
  EXPECT_EQ(run.screen.pauses(), std::vector<int>{1000});
  EXPECT_TRUE(rosterState.marks[2]);
  EXPECT_EQ(cursorEntry(), 1);
  EXPECT_EQ(columns(run.session, 5, 1, 8), "  2 " + sjis("武将"));  // repainted: no asterisk
}

// The page count stays: the page that the delete emptied is still reached
// and shows ten blank records.
TEST(DeleteKey, EmptiedPageStaysReachable) {
  WatchedRun run;
  fillSeeded(1, 100, 11);
  run.run(keyBytes("dy", kKeyRollDown, kKeyEsc), kDeclineSave);
  EXPECT_EQ(dataState.firstEmpty[1], 11);
  EXPECT_EQ(rosterState.currentPage, 1);
  EXPECT_EQ(columns(run.session, screenRowOf(19), 1, 3), " 20");
  EXPECT_EQ(columns(run.session, screenRowOf(21), 70, 72), "2/2");
}

}  // namespace
