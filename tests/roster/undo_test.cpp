// Undo and redo in the roster: sequences of edits, copies and deletes taken
// back step by step and done again, each state compared with the state that
// the same changes without undo leave (modified included); a change after
// an undo drops the redo steps; the page, cursor and message of each undo;
// modified against the last save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "data/data_state.h"
#include "data/file_names.h"
#include "data/loader.h"
#include "page/roster_state.h"
#include "page/roster_texts.h"
#include "roster/loop.h"
#include "roster_test_support.h"
#include "support/data_files.h"
#include "support/keys.h"
#include "support/temp_dir.h"

namespace {

// Everything an undo must give back.
struct TableState {
  std::string records[3];
  std::uint16_t firstEmpty[3];
  bool modified;
  bool operator==(const TableState&) const = default;
};

TableState tableState() {
  TableState state{};
  for (int side = 1; side <= 2; ++side) {
    for (int n = 1; n <= kMaxRecordCount; ++n)
      state.records[side] += recordBytes(dataState.records[n][side]);
    state.firstEmpty[side] = dataState.firstEmpty[side];
  }
  state.modified = dataState.modified;
  return state;
}

std::string messageLine(const ScriptedSession& session) {
  return columns(session, screenRowOf(21), 1, 69);
}

// The message at the start of the line. (Names of seeded records hold
// control bytes, which the screen still takes as cursor moves, so a repaint
// may leave bytes of a name behind it.)
std::string messageAtStart(const ScriptedSession& session, const std::string& message) {
  return messageLine(session).substr(0, message.size());
}

// Side 1 with 25 entries (three pages), side 2 with 8, as loaded.
void loadSides() {
  fillSeeded(1, 100, 25);
  fillSeeded(2, 100, 8);
  dataState.hasSecondFile = true;
}

// The changes, as the keys that make them. The loop acts on a key's code
// byte alone, so the cursor and page keys are given as their code bytes.
const std::string kWarOfRecord3 = keyBytes(kKeyDown, kKeyDown, "E5", "77", kKeyReturn);
const std::string kWarOnPage2 = keyBytes(kKeyRollDown, kKeyDown, "E5", "200", kKeyReturn);
const std::string kFameOnSide2 = keyBytes(kKeyTab, kKeyDown, "E03", "5000", kKeyReturn);
const std::string kFormations = keyBytes("E06", "912", kKeyEsc);
const std::string kSkills = keyBytes("E05", "13", "27", kKeyEsc);
const std::string kSex = keyBytes("E12");
const std::string kParent = keyBytes("E01", "5", kKeyReturn);
const std::string kAge = keyBytes("E3", "30", kKeyReturn);
const std::string kCopyTwo = keyBytes(kKeySpace, kKeySpace, "Cy");
const std::string kDeleteRecord2 = keyBytes(kKeyDown, "Dy");
const std::string kDeleteOnSide2 = keyBytes(kKeyTab, kKeyDown, kKeyDown, "dy");

// A fresh session runs keys until the loop waits for more; the table then.
TableState afterKeys(const std::string& keys, std::string* message = nullptr) {
  ScriptedSession session;
  loadSides();
  EXPECT_THROW(runLoop(session, keys), KeyScriptExhausted) << keys;
  if (message != nullptr) *message = messageLine(session);
  return tableState();
}

std::string joined(const std::vector<std::string>& changes, std::size_t count) {
  std::string keys;
  for (std::size_t i = 0; i < count; ++i) keys += changes[i];
  return keys;
}

struct SequenceCase {
  const char* name;
  std::vector<std::string> changes;
};

class UndoSequences : public testing::TestWithParam<SequenceCase> {};

// states[i]: after the first i changes, made without undo.
TEST_P(UndoSequences, EachUndoGivesBackTheStateBeforeItsChangeAndRedoTheStateAfter) {
  const std::vector<std::string>& changes = GetParam().changes;
  const std::size_t count = changes.size();
  std::vector<TableState> states;
  for (std::size_t i = 0; i <= count; ++i) states.push_back(afterKeys(joined(changes, i)));
  for (std::size_t i = 1; i <= count; ++i) ASSERT_NE(states[i], states[i - 1]) << "change " << i;
  EXPECT_FALSE(states[0].modified);

  const std::string all = joined(changes, count);
  for (std::size_t undone = 1; undone <= count; ++undone)
    EXPECT_EQ(afterKeys(all + repeatedKey(static_cast<int>(undone), 'u')), states[count - undone])
        << undone << " undone";
  const std::string allUndone = all + repeatedKey(static_cast<int>(count), 'U');
  for (std::size_t redone = 1; redone <= count; ++redone)
    EXPECT_EQ(afterKeys(allUndone + repeatedKey(static_cast<int>(redone), 'r')), states[redone])
        << redone << " redone";

  // One more than there is changes nothing and says so.
  std::string message;
  EXPECT_EQ(afterKeys(allUndone + "u", &message), states[0]);
  EXPECT_EQ(message, asShown(rosterTexts().nothingToUndo));
  EXPECT_EQ(afterKeys(all + "R", &message), states[count]);
  EXPECT_EQ(message, asShown(rosterTexts().nothingToRedo));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoSequences,
    testing::Values(
        SequenceCase{"OneEdit", {kWarOfRecord3}},
        SequenceCase{"EditsOnPagesAndSides", {kWarOfRecord3, kWarOnPage2, kFameOnSide2}},
        SequenceCase{"CopyDeleteAndAMenuOfChoices", {kCopyTwo, kDeleteRecord2, kFormations}},
        SequenceCase{"DeletesOnBothSidesAndACopy", {kDeleteRecord2, kDeleteOnSide2, kCopyTwo}},
        SequenceCase{"EveryOtherEditor", {kSkills, kSex, kParent, kAge}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Undo, AChangeAfterAnUndoDropsTheStepsUndone) {
  const std::string keys = kWarOfRecord3 + kWarOnPage2 + "u" + kFameOnSide2;
  const TableState withoutRedo = afterKeys(keys);
  std::string message;
  EXPECT_EQ(afterKeys(keys + "r", &message), withoutRedo);
  EXPECT_EQ(message, asShown(rosterTexts().nothingToRedo));
  // The change made after the undo is the one undone next.
  EXPECT_EQ(afterKeys(keys + "u"), afterKeys(kWarOfRecord3 + kWarOnPage2 + "u"));
}

// A key that changes nothing (a refused number, a copy answered no) is no step.
TEST(Undo, WhatChangesNothingIsNoStep) {
  const std::string nothing = keyBytes("E5", "999", kKeyReturn, "Cn", kKeyDown, "Dn");
  EXPECT_EQ(afterKeys(kWarOfRecord3 + nothing + "u"), afterKeys(""));
}

struct PlaceCase {
  const char* name;
  std::string keys;  // the change, and keys that move away from it
  const char* doneText;
  int side;
  int page;          // from 0
  int undoneRecord;  // where the cursor stands after the undo
  int redoneRecord;  // and after the redo
};

class UndoPlaces : public testing::TestWithParam<PlaceCase> {};

// Undo and redo show the page that holds the record changed, with the
// cursor on it, and name the change.
TEST_P(UndoPlaces, ShowTheChangedRecordAndNameTheChange) {
  const PlaceCase& c = GetParam();
  for (const bool redo : {false, true}) {
    ScriptedSession session;
    loadSides();
    // A redo comes after an undo; before each, the page keys move away.
    const std::string away = keyBytes(kKeyRollUp, kKeyRollUp);
    const std::string keys = redo ? c.keys + "u" + away + "r" : c.keys + away + "u";
    EXPECT_THROW(runLoop(session, keys), KeyScriptExhausted);
    const std::string message =
        sjis(redo ? "やり直しました（" : "元に戻しました（") + sjis(c.doneText) + sjis("）");
    EXPECT_EQ(messageAtStart(session, message), message) << redo;
    EXPECT_EQ(rosterState.currentSide, c.side) << redo;
    EXPECT_EQ(rosterState.currentPage, c.page) << redo;
    EXPECT_EQ(cursorRecord(), redo ? c.redoneRecord : c.undoneRecord) << redo;
    EXPECT_EQ(cursorRowInWindow(), rosterState.cursorRow) << redo;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoPlaces,
    testing::Values(PlaceCase{"AnEdit", kWarOnPage2, "武力 #12", 1, 1, 12, 12},
                    PlaceCase{"AnEditOnSide2", kFameOnSide2 + keyBytes(kKeyTab), "勇名 #2", 2, 0, 2,
                              2},
                    // Undone, the copy's first record is empty again: the
                    // cursor stands on the last entry in use before it.
                    PlaceCase{"ACopy", kCopyTwo, "コピー #9", 2, 0, 8, 9},
                    PlaceCase{"ADelete", keyBytes(kKeyRollDown, kKeyRollDown) + kDeleteRecord2,
                              "削除 #22", 1, 2, 22, 22}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The message names the item as the menu does.
TEST(Undo, NamesEachItemAsTheMenuDoes) {
  const struct {
    std::string keys;
    const char* name;
  } items[] = {{kSex, "性別"},
               {keyBytes("E2", "7", kKeyReturn), "相性"},
               {kAge, "年齢"},
               {keyBytes("E4", "7", kKeyReturn), "兵士"},
               {kWarOfRecord3, "武力"},
               {keyBytes("E6", "7", kKeyReturn), "知力"},
               {keyBytes("E7", "7", kKeyReturn), "政治"},
               {keyBytes("E8", "7", kKeyReturn), "魅力"},
               {kParent, "親"},
               {keyBytes("E02", "7", kKeyReturn), "顔"},
               {keyBytes("E03", "7", kKeyReturn), "勇名"},
               {keyBytes("E04", "7", kKeyReturn), "順序"},
               {kSkills, "特殊"},
               {kFormations, "陣形"}};
  for (const auto& item : items) {
    std::string message;
    afterKeys(item.keys + "u", &message);
    EXPECT_EQ(message.substr(0, 16 + std::string(sjis(item.name)).size()),
              sjis("元に戻しました（") + sjis(item.name))
        << item.name;
  }
}

// An item added to the menu is recorded like every other: the name editor.
TEST(Undo, TheNameEditorIsOneStepToo) {
  ScriptedSession session;
  fillSide(1, 100, 5);  // every name 武将
  const std::string before = recordBytes(dataState.records[1][1]);
  EXPECT_THROW(
      runLoop(session, keyBytes("E07", kKeyBs, kKeyBs, sjis("青龍"), kKeyReturn, kKeyReturn, "u")),
      KeyScriptExhausted);
  EXPECT_EQ(recordBytes(dataState.records[1][1]), before);
  const std::string message = sjis("元に戻しました（名前 #1）");
  EXPECT_EQ(messageAtStart(session, message), message);
  EXPECT_FALSE(dataState.modified);
}

// A copy past the pages that start-up counted is shown on the last of them,
// since the page keys reach no further.
TEST(Undo, ARedoPastTheLastPageShowsTheLastPage) {
  ScriptedSession session;
  fillSeeded(1, 100, 5);
  fillSeeded(2, 100, 19);  // two pages: the first empty record is on the second
  dataState.hasSecondFile = true;
  EXPECT_THROW(runLoop(session, keyBytes("cy", "cy", "ur")), KeyScriptExhausted);
  EXPECT_EQ(dataState.firstEmpty[2], 22);
  EXPECT_EQ(rosterState.currentSide, 2);
  EXPECT_EQ(rosterState.currentPage, 1);
  EXPECT_EQ(cursorEntry(), 10);
  const std::string message = sjis("やり直しました（コピー #21）");
  EXPECT_EQ(messageAtStart(session, message), message);
}

// Undo and redo on another page forget the marks, as the page keys do; on
// the same page they stay.
TEST(Undo, MarksStayOnlyOnTheSamePage) {
  ScriptedSession session;
  loadSides();
  EXPECT_THROW(runLoop(session, kWarOfRecord3 + keyBytes(kKeySpace, "u")), KeyScriptExhausted);
  EXPECT_TRUE(rosterState.marks[3]);
  EXPECT_THROW(runLoop(session, kWarOnPage2 + keyBytes(kKeyRollUp, kKeySpace, "u")),
               KeyScriptExhausted);
  for (bool mark : rosterState.marks) EXPECT_FALSE(mark);
}

// modified is clear exactly when the table equals what the files hold: as
// loaded, and after a save as saved.
TEST(Undo, ModifiedFollowsTheLastSave) {
  const TempDir dir;
  const std::string bytes = dataFileBytes(baseLayout(), 6900, 20, 7);
  writeFileBytes(kBaseDataFileName, bytes);
  ScriptedSession session;
  dataState.recordCount = kBaseRecordCount;
  loadDataFile(kBaseDataFileName, 1);
  dataState.pageCount[1] = computePageCount(1);
  const std::string editRecord4 = keyBytes(kKeyDown, kKeyDown, kKeyDown, "E5", "88", kKeyReturn);
  const struct {
    std::string keys;
    bool modified;
  } steps[] = {{kWarOfRecord3, true}, {"sy", false}, {editRecord4, true}, {"u", false},
               {"u", true},           {"r", false},  {"r", true},         {"uu", true}};
  for (const auto& step : steps) {
    EXPECT_THROW(runLoop(session, step.keys), KeyScriptExhausted);
    EXPECT_EQ(dataState.modified, step.modified) << step.keys;
  }
  // Back before the save: the table is the file as it was loaded, the file
  // is the save.
  EXPECT_NE(readFileBytes(kBaseDataFileName), bytes);
  EXPECT_EQ(readFileBytes("kvdata.bak"), bytes);
}

}  // namespace
