// Saving with a failing system call: call N of the save fails (once, or
// from there on) for N = 1, 2, ... until the save goes through. Every time,
// each file holds exactly its old or its new bytes, the edits stay in
// memory with modified set, and a later save succeeds.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "console/console.h"
#include "console/os/files.h"
#include "console/os/runtime.h"
#include "data/data_state.h"
#include "data/file_names.h"
#include "data/loader.h"
#include "data/save.h"
#include "data_test_support.h"
#include "page/roster_state.h"
#include "page/save_prompt.h"
#include "page/save_texts.h"
#include "page/screen_regions.h"
#include "support/data_files.h"
#include "support/message_recorder.h"
#include "support/session.h"
#include "support/temp_dir.h"

namespace {

constexpr int kWarOffsetInA = 12;

struct FileState {
  std::string name;
  std::string backup;
  std::string oldBytes;
  std::string newBytes;
};

// One save of the edited tables, in a fresh directory.
class Scenario {
 public:
  explicit Scenario(bool saveMode) {
    startConsole(screen);
    setWindow(1, 3, 80, 23);
    if (saveMode) {
      dataState.saveMode = true;
      dataState.saveSlot = 3;
      dataState.recordCount = kSaveRecordCount;
      files.push_back(prepare(kSaveDataFileName, "savedata.bak", saveSlotLayout(3), 360448, 1, 1));
    } else {
      dataState.recordCount = kBaseRecordCount;
      files.push_back(prepare(kBaseDataFileName, "kvdata.bak", baseLayout(), 6950, 1, 1));
      files.push_back(prepare("sub.q8", "sub.bak", baseLayout(), 6900, 2, 2));
      dataState.hasSecondFile = true;
      dataState.secondFileName = "sub.q8";
    }
    dataState.modified = true;
  }

  // Types "y" and runs the prompt; the message line shown at the pause.
  std::string save() {
    screen.type("y");
    moveCursor(1, kMessageLine);
    savePrompt();
    return screen.heldMessages.back().substr(0, kMessageColumns);
  }

  TempDir dir;
  ScriptedSession session;
  MessageRecorder screen;
  std::vector<FileState> files;

 private:
  // Writes the file and an older backup, loads the file into side and
  // edits record side + 1 there: the new bytes differ in that war byte.
  FileState prepare(const std::string& name, const std::string& backup, const FileLayout& layout,
                    std::size_t size, int side, std::uint32_t seed) {
    FileState state{name, backup, dataFileBytes(layout, size, 20, seed), ""};
    writeFileBytes(name, state.oldBytes);
    writeFileBytes(backup, "an older backup of " + name);
    loadDataFile(name, side);
    const int record = side + 1;
    const std::uint8_t war = static_cast<std::uint8_t>(dataState.records[record][side].war ^ 0xA5);
    dataState.records[record][side].war = war;
    state.newBytes = state.oldBytes;
    state.newBytes[sectionAOffset(layout, record) + kWarOffsetInA] = static_cast<char>(war);
    return state;
  }
};

SaveFailure failureFor(int error) {
  switch (error) {
    case ENOSPC:
      return SaveFailure::DiskFull;
    case EACCES:
      return SaveFailure::NotWritable;
    case ENOENT:
      return SaveFailure::Missing;
    case EXDEV:
      return SaveFailure::OtherFileSystem;
    default:
      return SaveFailure::Other;
  }
}

struct FaultCase {
  bool saveMode;
  int error;
  bool fromThereOn;
};

class SaveFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(SaveFaults, NothingIsLostAtAnyFailingCall) {
  const FaultCase& c = GetParam();
  int cleanCalls = 0;
  {
    Scenario clean(c.saveMode);
    FaultInjection count({0, false, 0});
    ASSERT_EQ(clean.save(), asShown(saveTexts().saved));
    cleanCalls = count.calls();
  }
  for (int n = 1; n <= cleanCalls + 1; ++n) {
    SCOPED_TRACE("call " + std::to_string(n));
    Scenario run(c.saveMode);
    std::string shown;
    std::string failedCall;
    {
      FaultInjection fault({n, c.fromThereOn, c.error});
      shown = run.save();
      if (n > cleanCalls) {
        ASSERT_EQ(fault.failures(), 0);
      } else {
        failedCall = fault.trace()[static_cast<std::size_t>(n - 1)];
      }
    }
    // Moving the content always matters; looking up names never stops a save.
    for (const char* essential : {"read", "write", "fstat", "fchmod", "link", "rename"}) {
      if (failedCall == essential) {
        EXPECT_TRUE(dataState.modified) << failedCall;
      }
    }
    if (failedCall == "stat" && !c.fromThereOn) {
      EXPECT_FALSE(dataState.modified);
    }
    bool earlierWritten = true;  // a file before the failing one was saved
    for (const FileState& file : run.files) {
      const std::string now = readFileBytes(file.name);
      ASSERT_TRUE(now == file.oldBytes || now == file.newBytes) << file.name;
      const bool written = now == file.newBytes;
      if (!dataState.modified) {
        ASSERT_TRUE(written) << file.name;
        EXPECT_EQ(readFileBytes(file.backup), file.oldBytes) << file.name;
      } else if (!c.fromThereOn) {
        // The backup changes with its file, never alone; the second file
        // is not written after the first failed.
        EXPECT_EQ(readFileBytes(file.backup),
                  written ? file.oldBytes : "an older backup of " + file.name)
            << file.name;
        EXPECT_TRUE(earlierWritten || !written) << file.name;
      }
      earlierWritten = written;
    }
    if (dataState.modified) {
      EXPECT_EQ(shown, asShown(saveFailureText(failureFor(c.error))));
      // Once the calls work again, cleaning up works too.
      if (!c.fromThereOn) {
        EXPECT_FALSE(fileExists(kTempFileName));
        EXPECT_FALSE(fileExists(kTempBackupName));
      }
    } else {
      EXPECT_EQ(shown, asShown(saveTexts().saved));
    }
    // The edits are still there, and the next save writes them.
    EXPECT_EQ(run.save(), asShown(saveTexts().saved));
    EXPECT_FALSE(dataState.modified);
    for (const FileState& file : run.files) EXPECT_EQ(readFileBytes(file.name), file.newBytes);
    EXPECT_FALSE(fileExists(kTempFileName));
    EXPECT_FALSE(fileExists(kTempBackupName));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFaults,
    testing::Values(FaultCase{false, ENOSPC, false}, FaultCase{false, EACCES, false},
                    FaultCase{false, ENOENT, false}, FaultCase{false, EXDEV, false},
                    FaultCase{false, EIO, false}, FaultCase{false, ENOSPC, true},
                    FaultCase{false, EIO, true}, FaultCase{true, ENOSPC, false},
                    FaultCase{true, EACCES, false}, FaultCase{true, EIO, true}),
    [](const auto& testInfo) {
      const FaultCase& c = testInfo.param;
      return std::string(c.saveMode ? "save" : "base") + "_errno" + std::to_string(c.error) +
             (c.fromThereOn ? "_fromThereOn" : "_once");
    });

// A file system that refuses hard links gets a copy as the backup.
TEST(SaveWithoutLinks, TheBackupIsACopy) {
  Scenario run(false);
  SystemCalls refusing = realSystemCalls();
  refusing.link = [](const char*, const char*) {
    errno = EPERM;
    return -1;
  };
  systemCalls = refusing;
  const std::string shown = run.save();
  systemCalls = realSystemCalls();
  EXPECT_EQ(shown, asShown(saveTexts().saved));
  for (const FileState& file : run.files) {
    EXPECT_EQ(readFileBytes(file.name), file.newBytes);
    EXPECT_EQ(readFileBytes(file.backup), file.oldBytes);
  }
  EXPECT_FALSE(fileExists(kTempBackupName));
}

// The calls of one save of the base file: few, and in the careful order.
TEST(SaveCalls, FollowTheCarefulOrder) {
  Scenario run(false);
  dataState.hasSecondFile = false;
  FaultInjection count({0, false, 0});
  run.save();
  const std::vector<std::string> expected = {
      "stat",                                // the main file's name, resolved
      "stat",   "stat",                      // is kvdata.bak kvdata.q8 itself?
      "open",   "fstat",  "read",  "close",  // the file as it is now
      "unlink", "open",   "fstat", "write", "fsync", "fchmod", "close",  // tmp.$$$
      "unlink", "link",              // the old content's second name
      "rename", "rename",            // new content in, backup in place
      "open",   "fsync",  "close"};  // the directory
  EXPECT_EQ(count.trace(), expected);
}

}  // namespace
