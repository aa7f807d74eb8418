// Leaving the roster with unsaved changes: the offer to save, whose "y"
// saves and leaves, "n" leaves without saving, and every other key goes
// back to the roster with the edits kept; a save that fails stays too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "console/console.h"
#include "data/data_state.h"
#include "data/file_names.h"
#include "data/loader.h"
#include "page/roster_state.h"
#include "page/roster_texts.h"
#include "page/save_texts.h"
#include "roster_test_support.h"
#include "support/data_files.h"
#include "support/keys.h"
#include "support/temp_dir.h"

namespace {

const std::string kEditRecord3 = keyBytes(kKeyDown, kKeyDown, "E5", "77", kKeyReturn);

// How often the message line stood still with text, as a result is held.
int timesHeld(const WatchedRun& run, const std::string& text) {
  return static_cast<int>(
      std::count_if(run.screen.heldMessages.begin(), run.screen.heldMessages.end(),
                    [&](const std::string& row) { return row.substr(0, 69) == asShown(text); }));
}

class LeaveQuestion : public testing::Test {
 protected:
  void SetUp() override {
    writeFileBytes(kBaseDataFileName, original);
    dataState.recordCount = kBaseRecordCount;
    loadDataFile(kBaseDataFileName, 1);
    dataState.pageCount[1] = computePageCount(1);
  }

  TempDir dir;
  WatchedRun run;
  const std::string original = dataFileBytes(baseLayout(), 6900, 20, 5);
};

struct AnswerCase {
  const char* name;
  std::string answer;
  bool leaves;
  bool saves;
};

class LeaveAnswers : public LeaveQuestion, public testing::WithParamInterface<AnswerCase> {};

// An answer that does not leave is followed by a cursor key, which acts,
// and by ESC and "n", which leave.
TEST_P(LeaveAnswers, LeaveOrStayWithTheEditsKept) {
  const AnswerCase& c = GetParam();
  const std::string afterStaying = keyBytes(kKeyDown, kKeyEsc, 'n');
  run.run(keyBytes(kEditRecord3, kKeyEsc), c.answer + (c.leaves ? "" : afterStaying));
  EXPECT_EQ(run.screen.typedLater, "");
  EXPECT_EQ(readFileBytes(kBaseDataFileName) != original, c.saves);
  EXPECT_EQ(dataState.modified, !c.saves);
  EXPECT_EQ(dataState.records[3][1].war, 77);
  const std::string question = rosterTexts().dataChanged + saveTexts().question;
  EXPECT_EQ(run.timesShown(question), c.leaves ? 1 : 2);
  EXPECT_EQ(timesHeld(run, saveTexts().leaveCancelled), c.leaves ? 0 : 1);
  // Back in the roster, the cursor key moved on from the edited entry.
  EXPECT_EQ(cursorEntry(), c.leaves ? 3 : 4);
  EXPECT_EQ(rosterState.lastKey, c.leaves ? static_cast<std::uint8_t>(c.answer[0]) : 'n');
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaveAnswers,
                         testing::Values(AnswerCase{"y", "y", true, true},
                                         AnswerCase{"Y", "Y", true, true},
                                         AnswerCase{"n", "n", true, false},
                                         AnswerCase{"N", "N", true, false},
                                         AnswerCase{"Esc", keyBytes(kKeyEsc), false, false},
                                         AnswerCase{"OtherKey", "x", false, false},
                                         AnswerCase{"Return", keyBytes(kKeyReturn), false, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A "y" whose save fails does not leave: the message says why, the edits
// stay, and the user can still leave without saving.
TEST_F(LeaveQuestion, AFailedSaveStays) {
  std::filesystem::remove(kBaseDataFileName);
  run.run(keyBytes(kEditRecord3, kKeyEsc), keyBytes('y', kKeyEsc, 'n'));
  EXPECT_EQ(run.screen.typedLater, "");
  EXPECT_EQ(timesHeld(run, saveFailureText(SaveFailure::Missing)), 1);
  EXPECT_TRUE(dataState.modified);
  EXPECT_EQ(dataState.records[3][1].war, 77);
  EXPECT_EQ(rosterState.lastKey, 'n');
}

// Leaving after undoing every change asks nothing.
TEST_F(LeaveQuestion, NothingUnsavedAfterTheUndoAsksNothing) {
  run.run(keyBytes(kEditRecord3, 'u', kKeyEsc));
  EXPECT_FALSE(dataState.modified);
  EXPECT_EQ(run.timesShown(rosterTexts().dataChanged + saveTexts().question), 0);
}

}  // namespace
