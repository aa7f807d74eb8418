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
#include "data/record.h"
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

std::uint8_t warInFile(const std::string& name, int record,
                       const FileLayout& layout = baseLayout()) {
  return static_cast<std::uint8_t>(readFileBytes(name)[sectionAOffset(layout, record) + kWarInA]);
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
      asShown(sjis("kvdata.q8.recoverは別ファイルかスロット用です。使わずに残します"));
  EXPECT_NE(std::find_if(
                screen.shownMessages.begin(), screen.shownMessages.end(),
                [&](const std::string& row) { return row.substr(0, kMessageColumns) == notice; }),
            screen.shownMessages.end());
  EXPECT_EQ(warInFile("kvdata.q8", 1), 99);
  EXPECT_TRUE(fileExists(kRecovery));
}

// Two sessions on the same main file, each ended by the STOP key with an
// edit of record 1: the second, on another slot or second file, keeps its
// edit under the next name and leaves the first's recovery file alone, so
// the first comes back; the second comes back too, unless the first one's
// save changed its files.
struct TwoSessionsCase {
  const char* name;
  std::vector<std::string> first;
  std::vector<std::string> second;
  std::vector<std::string> third;  // neither's files
  const char* mainFile;
  int firstSlot;  // -1: the base file
  int secondSlot;
  const char* secondAtLast;  // the message line when the second starts last; "" when asked
};

class TwoSessions : public testing::TestWithParam<TwoSessionsCase> {
 protected:
  void SetUp() override {
    writeFileBytes("kvdata.q8", dataFileBytes(baseLayout(), 6900, 20, 21));
    writeFileBytes("a.q8", dataFileBytes(baseLayout(), 6900, 12, 22));
    writeFileBytes("b.q8", dataFileBytes(baseLayout(), 6900, 12, 23));
    // Slot 4 a copy of slot 3's records.
    std::string save = dataFileBytes(saveSlotLayout(3), 360448, 30, 24);
    const FileLayout from = saveSlotLayout(3);
    const FileLayout to = saveSlotLayout(4);
    save.replace(to.sectionA, kSaveRecordCount * kSectionAPartSize, save, from.sectionA,
                 kSaveRecordCount * kSectionAPartSize);
    save.replace(to.sectionB, kSaveRecordCount * kSectionBPartSize, save, from.sectionB,
                 kSaveRecordCount * kSectionBPartSize);
    writeFileBytes("savedata.q8", save);
  }

  // A session: its exit code and report; screen holds what it showed.
  int run(const std::vector<std::string>& arguments, const std::string& keys, std::string& report) {
    screen = MessageRecorder{};
    screen.type(keys);
    report.clear();
    return runEditor(arguments, screen, report);
  }

  bool shown(const std::string& utf8) const {
    const std::string line = asShown(sjis(utf8));
    return std::any_of(
        screen.shownMessages.begin(), screen.shownMessages.end(),
        [&](const std::string& row) { return row.substr(0, kMessageColumns) == line; });
  }

  std::uint8_t war(int slot) const {
    const TwoSessionsCase& c = GetParam();
    return warInFile(c.mainFile, 1, slot < 0 ? baseLayout() : saveSlotLayout(slot));
  }

  TempDir dir;
  ScriptedSession session;
  MessageRecorder screen;
};

TEST_P(TwoSessions, TheFirstSessionsEditsComeBack) {
  const TwoSessionsCase& c = GetParam();
  const std::string recovery = std::string(c.mainFile) + ".recover";
  const std::string second = std::string(c.mainFile) + ".2.recover";
  const auto kept = [](const std::string& name) {
    return "^C\r\nrosteredit: the unsaved changes are kept in " + name +
           "; starting again on the same files offers to restore them.\n";
  };
  const std::string question = asShown(rosterTexts().recoveryQuestion);
  const auto timesAsked = [&] {
    return std::count_if(
        screen.shownMessages.begin(), screen.shownMessages.end(),
        [&](const std::string& row) { return row.substr(0, kMessageColumns) == question; });
  };
  ASSERT_NE(war(c.firstSlot), 77);
  ASSERT_NE(war(c.secondSlot), 66);
  std::string report;

  ASSERT_EQ(run(c.first, keyBytes("E5", "77", kKeyReturn, kKeyStop), report), kStopKeyExitCode);
  EXPECT_EQ(report, kept(recovery));
  const std::string firstRecovery = readFileBytes(recovery);

  ASSERT_EQ(run(c.second, keyBytes("E5", "66", kKeyReturn, kKeyStop), report), kStopKeyExitCode);
  EXPECT_TRUE(shown(recovery + "は別ファイルかスロット用です。使わずに残します"));
  EXPECT_EQ(report, kept(second));
  EXPECT_TRUE(readFileBytes(recovery) == firstRecovery) << "the first recovery file changed";
  const std::string secondRecovery = readFileBytes(second);

  // A third session counts both on one line and leaves them.
  EXPECT_EQ(run(c.third, keyBytes(kKeyEsc), report), 0);
  EXPECT_TRUE(shown("復元ファイル2個は今のファイル用ではありません。使わずに残します"));
  EXPECT_TRUE(readFileBytes(recovery) == firstRecovery && readFileBytes(second) == secondRecovery);

  EXPECT_EQ(run(c.first, keyBytes("y", "sy", kKeyEsc), report), 0);
  EXPECT_EQ(timesAsked(), 1);
  EXPECT_TRUE(shown("前回の変更を復元しました（ほかの復元ファイル1個は残します）"));
  EXPECT_EQ(war(c.firstSlot), 77);
  EXPECT_FALSE(fileExists(recovery));
  EXPECT_TRUE(fileExists(second));

  const bool asked = std::string(c.secondAtLast).empty();
  EXPECT_EQ(run(c.second, asked ? keyBytes("y", "sy", kKeyEsc) : keyBytes(kKeyEsc), report), 0);
  EXPECT_EQ(timesAsked(), asked ? 1 : 0);
  if (asked) {
    EXPECT_EQ(war(c.secondSlot), 66);
    EXPECT_EQ(war(c.firstSlot), 77);
  } else {
    EXPECT_TRUE(shown(second + c.secondAtLast));
  }
  EXPECT_EQ(fileExists(second), !asked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoSessions,
    testing::Values(TwoSessionsCase{"Slots", {"-s3"}, {"-s4"}, {"-s5"}, "savedata.q8", 3, 4, ""},
                    // The first one's save changed the main file under the second's edit.
                    TwoSessionsCase{"SecondFiles",
                                    {"a.q8"},
                                    {"b.q8"},
                                    {},
                                    "kvdata.q8",
                                    -1,
                                    -1,
                                    "は今のファイルと合いません。使わずに残します"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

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
