// A session ended by the STOP key with unsaved changes, and the next one on
// the same files: the changes kept in kvdata.q8.recover, the question once
// the roster is shown, and what each answer does with the table and the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/startup.h"
#include "console/os/runtime.h"
#include "data/data_state.h"
#include "data/layout.h"
#include "page/roster_texts.h"
#include "support/data_files.h"
#include "support/keys.h"
#include "support/message_recorder.h"
#include "support/session.h"
#include "support/temp_dir.h"

namespace {

constexpr char kRecovery[] = "kvdata.q8.recover";
constexpr std::size_t kWarInA = 12;
const std::string kKept =
    "rosteredit: the unsaved changes are kept in kvdata.q8.recover; starting again on the same "
    "files offers to restore them.\n";

std::uint8_t warInFile(const std::string& name, int record) {
  return static_cast<std::uint8_t>(
      readFileBytes(name)[sectionAOffset(baseLayout(), record) + kWarInA]);
}

class StoppedSession : public testing::Test {
 protected:
  void SetUp() override {
    writeFileBytes("kvdata.q8", mainBytes);
    writeFileBytes("b.q8", secondBytes);
    // Record 1 of each side edited, then the STOP key.
    MessageRecorder keys;
    keys.type(keyBytes("E5", "77", kKeyReturn, kKeyTab, "E5", "88", kKeyReturn, kKeyStop));
    std::string report;
    ASSERT_EQ(runEditor({"b.q8"}, keys, report), kStopKeyExitCode);
    EXPECT_EQ(report, "^C\r\n" + kKept);
    ASSERT_TRUE(fileExists(kRecovery));
    EXPECT_EQ(readFileBytes("kvdata.q8"), mainBytes);
    EXPECT_EQ(readFileBytes("b.q8"), secondBytes);
  }

  // The next session: its exit code; screen holds what it showed.
  int restart(const std::vector<std::string>& arguments, const std::string& keys,
              const std::string& typedLater = "") {
    screen.type(keys);
    screen.typedLater = typedLater;
    std::string report;
    const int code = runEditor(arguments, screen, report);
    EXPECT_EQ(report, "");
    return code;
  }

  int timesAsked() const {
    const std::string question = asShown(rosterTexts().recoveryQuestion);
    return static_cast<int>(std::count_if(
        screen.shownMessages.begin(), screen.shownMessages.end(),
        [&](const std::string& row) { return row.substr(0, kMessageColumns) == question; }));
  }

  TempDir dir;
  ScriptedSession session;
  MessageRecorder screen;
  const std::string mainBytes = dataFileBytes(baseLayout(), 6900, 20, 11);
  const std::string secondBytes = dataFileBytes(baseLayout(), 6900, 12, 12);
};

struct RestartCase {
  const char* name;
  std::string keys;
  std::string typedLater;  // the answer to the offer to save, if any
  int timesAsked;
  bool saved;  // both edits reached the files
  bool recoveryLeft;
};

class Restart : public StoppedSession, public testing::WithParamInterface<RestartCase> {};

TEST_P(Restart, AnswersToTheRecoveryQuestion) {
  const RestartCase& c = GetParam();
  EXPECT_EQ(restart({"b.q8"}, c.keys, c.typedLater), 0);
  EXPECT_EQ(timesAsked(), c.timesAsked);
  EXPECT_EQ(warInFile("kvdata.q8", 1),
            c.saved ? 77 : static_cast<std::uint8_t>(mainBytes[kWarInA]));
  EXPECT_EQ(warInFile("b.q8", 1), c.saved ? 88 : static_cast<std::uint8_t>(secondBytes[kWarInA]));
  EXPECT_EQ(fileExists(kRecovery), c.recoveryLeft);
  if (c.saved) {
    EXPECT_EQ(readFileBytes("kvdata.bak"), mainBytes);
    EXPECT_EQ(readFileBytes("b.bak"), secondBytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Restart,
    testing::Values(
        // Restored, undone and redone, saved.
        RestartCase{"RestoredAndSaved", keyBytes("y", "u", "r", "sy", kKeyEsc), "", 1, true, false},
        RestartCase{"RestoredAndSavedOnLeaving", keyBytes("y", kKeyEsc), "y", 1, true, false},
        // Backing out asks again; only y or n answers.
        RestartCase{"AskedUntilYOrN", keyBytes("x", kKeyEsc, "Y", "S", "y", kKeyEsc), "", 3, true,
                    false},
        RestartCase{"Discarded", keyBytes("n", kKeyEsc), "", 1, false, false},
        RestartCase{"RestoredThenLeftWithoutSaving", keyBytes("y", kKeyEsc), "n", 1, false, false},
        // Undone, the restored changes are gone; the leave asks nothing.
        RestartCase{"RestoredThenUndone", keyBytes("y", "u", kKeyEsc), "", 1, false, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The restored table is the one the STOP key ended, side 2 included.
TEST_F(StoppedSession, TheRestoredTableIsTheStoppedOne) {
  const std::string stopped = [] {
    std::string bytes;
    for (int side = 1; side <= 2; ++side)
      for (int n = 1; n <= kBaseRecordCount; ++n) bytes += recordBytes(dataState.records[n][side]);
    return bytes;
  }();
  EXPECT_THROW(restart({"b.q8"}, "y"), KeyScriptExhausted);
  std::string restored;
  for (int side = 1; side <= 2; ++side)
    for (int n = 1; n <= kBaseRecordCount; ++n) restored += recordBytes(dataState.records[n][side]);
  EXPECT_EQ(restored, stopped);
  EXPECT_TRUE(dataState.modified);
}

// Started on other files, the recovery is not offered: the message line
// says so, and the file stays, also after a save.
TEST_F(StoppedSession, OnOtherFilesItIsLeftAlone) {
  EXPECT_EQ(restart({}, keyBytes("E5", "99", kKeyReturn, "sy", kKeyEsc)), 0);
  EXPECT_EQ(timesAsked(), 0);
  const std::string notice =
      asShown(sjis("kvdata.q8.recoverは今のファイルと合いません。使わずに残します"));
  EXPECT_NE(std::find_if(
                screen.shownMessages.begin(), screen.shownMessages.end(),
                [&](const std::string& row) { return row.substr(0, kMessageColumns) == notice; }),
            screen.shownMessages.end());
  EXPECT_EQ(warInFile("kvdata.q8", 1), 99);
  EXPECT_TRUE(fileExists(kRecovery));
}

// STOP with nothing unsaved keeps nothing and says nothing more.
TEST(StopKey, WithNothingUnsavedWritesNoRecovery) {
  const TempDir dir;
  const ScriptedSession session;
  writeFileBytes("kvdata.q8", dataFileBytes(baseLayout(), 6900, 20, 11));
  MemoryBackend keys;
  keys.type(keyBytes(kKeyDown, "E5", "999", kKeyReturn, kKeyStop));
  std::string report;
  EXPECT_EQ(runEditor({}, keys, report), kStopKeyExitCode);
  EXPECT_EQ(report, "^C\r\n");
  EXPECT_FALSE(fileExists(kRecovery));
}

}  // namespace
