// Saving with a failing system call: call N of the save fails (once, or
// from there on) for N = 1, 2, ... until the save goes through. Every time,
// each file holds exactly its old or its new bytes, its old bytes keep a
// name, a failed save keeps the edits in memory with modified set and says
// why, and a later save succeeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/os/files.h"
#include "console/os/runtime.h"
#include "data/data_state.h"
#include "data/file_names.h"
#include "data/loader.h"
#include "data/save.h"
#include "data_test_support.h"
#include "page/roster_state.h"
#include "page/save_texts.h"
#include "storage/save_engine.h"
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

  std::string save() { return saveAnsweringYes(screen); }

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

// Calls whose failure the save works around: the clone falls back to the
// kernel copy, a copy or link across file systems to the plain copy, a name
// already gone is as good as removed, and looking up names never stops it.
bool workedAround(const std::string& call, int error) {
  return call == "ioctl" || call == "stat" ||
         (error == EXDEV && (call == "copy_file_range" || call == "link")) ||
         (error == ENOENT && call == "unlink");
}

// The save of a file runs from opening it to renaming tmp.$$$ over it; a
// failure at any call of that stretch, unless worked around, fails the
// save. The directory flush after the rename and the closing of the file
// read do not.
bool failsTheSave(const std::vector<std::string>& cleanTrace, std::size_t at, int error,
                  const std::vector<FileState>& files) {
  const std::string& entry = cleanTrace[at];
  if (workedAround(entry.substr(0, entry.find(' ')), error)) return false;
  for (const FileState& file : files) {
    auto index = [&](const std::string& wanted) {
      return static_cast<std::size_t>(std::find(cleanTrace.begin(), cleanTrace.end(), wanted) -
                                      cleanTrace.begin());
    };
    if (at >= index("readlink " + file.name) && at <= index("rename tmp.$$$ " + file.name))
      return true;
  }
  return false;
}

class SaveFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(SaveFaults, NothingIsLostAtAnyFailingCall) {
  const FaultCase& c = GetParam();
  std::vector<std::string> cleanTrace;
  {
    Scenario clean(c.saveMode);
    FaultInjection count({0, false, 0});
    ASSERT_EQ(clean.save(), asShown(saveTexts().saved));
    cleanTrace = count.traceWithPaths();
  }
  const int cleanCalls = static_cast<int>(cleanTrace.size());
  for (int n = 1; n <= cleanCalls + 1; ++n) {
    SCOPED_TRACE("call " + std::to_string(n) +
                 (n <= cleanCalls ? ": " + cleanTrace[static_cast<std::size_t>(n - 1)] : ""));
    Scenario run(c.saveMode);
    std::string shown;
    std::vector<std::string> trace;
    {
      FaultInjection fault({n, c.fromThereOn, c.error});
      shown = run.save();
      trace = fault.traceWithPaths();
      if (n > cleanCalls) {
        ASSERT_EQ(fault.failures(), 0);
      }
    }
    if (n <= cleanCalls) {
      const bool fails =
          failsTheSave(cleanTrace, static_cast<std::size_t>(n - 1), c.error, run.files);
      // Once the calls work again, a call that was worked around leaves a
      // complete save.
      if (fails || !c.fromThereOn) {
        EXPECT_EQ(dataState.modified, fails);
      }
    }
    bool earlierWritten = true;  // a file before the failing one was saved
    for (const FileState& file : run.files) {
      const std::string now = readFileBytes(file.name);
      const std::string backup = readFileBytes(file.backup);
      ASSERT_TRUE(now == file.oldBytes || now == file.newBytes) << file.name;
      const bool written = now == file.newBytes;
      // The old bytes keep a name that the next save does not remove.
      EXPECT_TRUE(now == file.oldBytes || backup == file.oldBytes) << file.name;
      if (written) {
        EXPECT_EQ(backup, file.oldBytes) << file.name;
      } else if (backup != "an older backup of " + file.name) {
        // The backup took the old bytes first and the file was not renamed
        // after it.
        EXPECT_EQ(backup, file.oldBytes) << file.name;
        EXPECT_NE(std::find(trace.begin(), trace.end(), "rename bak.$$$ " + file.backup),
                  trace.end())
            << file.name;
      }
      // The second file is not written after the first failed.
      EXPECT_TRUE(earlierWritten || !written) << file.name;
      earlierWritten = written;
    }
    const bool mainWritten = readFileBytes(run.files[0].name) == run.files[0].newBytes;
    if (dataState.modified) {
      // Two files are one save: the message says which one was saved.
      const SaveFailure failure = failureFor(c.error);
      EXPECT_EQ(shown, asShown(run.files.size() == 2 && mainWritten
                                   ? partialSaveText(run.files[0].name, run.files[1].name, failure)
                                   : saveFailureText(failure)));
      // Once the calls work again, cleaning up works too.
      if (!c.fromThereOn) {
        EXPECT_FALSE(fileExists(kTempFileName));
        EXPECT_FALSE(fileExists(kTempBackupName));
      }
    } else {
      EXPECT_EQ(shown, asShown(saveTexts().saved));
    }
    // The edits are still there, and the next save writes what is still
    // unsaved: a file written before is not opened again, and every backup
    // keeps the file as it was loaded.
    std::vector<std::string> retried;
    {
      FaultInjection count({0, false, 0});
      EXPECT_EQ(run.save(), asShown(saveTexts().saved));
      retried = count.traceWithPaths();
    }
    EXPECT_FALSE(dataState.modified);
    EXPECT_EQ(
        std::find(retried.begin(), retried.end(), "open " + run.files[0].name) == retried.end(),
        mainWritten);
    for (const FileState& file : run.files) {
      EXPECT_EQ(readFileBytes(file.name), file.newBytes);
      EXPECT_EQ(readFileBytes(file.backup), file.oldBytes);
    }
    EXPECT_FALSE(fileExists(kTempFileName));
    EXPECT_FALSE(fileExists(kTempBackupName));
  }
}

std::vector<FaultCase> faultCases() {
  std::vector<FaultCase> cases{{false, ENOENT, false}};
  for (bool saveMode : {false, true})
    for (int error : {ENOSPC, EIO, EACCES, EXDEV})
      for (bool fromThereOn : {false, true}) cases.push_back({saveMode, error, fromThereOn});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFaults, testing::ValuesIn(faultCases()),
                         [](const auto& testInfo) {
                           const FaultCase& c = testInfo.param;
                           return std::string(c.saveMode ? "save" : "base") + "_errno" +
                                  std::to_string(c.error) +
                                  (c.fromThereOn ? "_fromThereOn" : "_once");
                         });

// Side 1 saved, side 2 not: the message names both and why; the retry
// writes only the second file, and kvdata.bak keeps the main file as it was
// loaded. (The fourth rename is the one that puts sub.q8's new content in
// place: two renames per file, the backup's first.)
TEST(PartialSave, SaysWhichFileWasSavedAndTheRetryWritesOnlyTheOther) {
  Scenario run(false);
  std::string shown;
  {
    FaultInjection failing({4, false, ENOSPC, {"rename"}});
    shown = run.save();
  }
  EXPECT_EQ(shown, asShown(sjis("kvdata.q8はセーブ済み、sub.q8は失敗（ディスクがいっぱいです）")));
  EXPECT_TRUE(dataState.modified);
  EXPECT_EQ(readFileBytes("kvdata.q8"), run.files[0].newBytes);
  EXPECT_EQ(readFileBytes("sub.q8"), run.files[1].oldBytes);
  std::vector<std::string> retried;
  {
    FaultInjection count({0, false, 0});
    EXPECT_EQ(run.save(), asShown(saveTexts().saved));
    retried = count.traceWithPaths();
  }
  EXPECT_EQ(std::count_if(retried.begin(), retried.end(),
                          [](const std::string& call) {
                            return call.find("kvdata.q8") != std::string::npos &&
                                   call != "stat kvdata.q8";
                          }),
            0);
  EXPECT_EQ(readFileBytes("sub.q8"), run.files[1].newBytes);
  EXPECT_EQ(readFileBytes("kvdata.bak"), run.files[0].oldBytes);
  EXPECT_EQ(readFileBytes("sub.bak"), run.files[1].oldBytes);
  EXPECT_FALSE(dataState.modified);
}

// A file system that refuses hard links gets a copy as the backup.
TEST(SaveWithoutLinks, TheBackupIsACopy) {
  Scenario run(false);
  std::string shown;
  {
    FaultInjection refusing({1, true, EPERM, {"link"}});
    shown = run.save();
  }
  EXPECT_EQ(shown, asShown(saveTexts().saved));
  for (const FileState& file : run.files) {
    EXPECT_EQ(readFileBytes(file.name), file.newBytes);
    EXPECT_EQ(readFileBytes(file.backup), file.oldBytes);
  }
  EXPECT_FALSE(fileExists(kTempBackupName));
}

// The calls of one save of the base file: few, in the careful order, and
// nothing read into memory. The clone is refused, as on ext4; where it
// works it replaces the two lseek and copy_file_range.
TEST(SaveCalls, FollowTheCarefulOrder) {
  Scenario run(false);
  dataState.hasSecondFile = false;
  FaultInjection count({1, true, EOPNOTSUPP, {"ioctl"}});
  run.save();
  // clang-format off
  const std::vector<std::string> expected = {
      "stat kvdata.q8",                                     // the main file's name, resolved
      "readlink kvdata.q8",                                 // a link? (saved where it points)
      "open kvdata.q8", "fstat",                            // the file as it is now
      "unlink tmp.$$$", "open tmp.$$$",                     // a fresh tmp.$$$
      "ioctl",                                              // a clone, refused
      "lseek", "lseek", "copy_file_range",                  // its data, up to its size
      "pwrite", "pwrite",                                   // the two record sections
      "fchown", "fchmod", "fsync", "close",                 // owner, bits, flushed
      "unlink bak.$$$", "link kvdata.q8 bak.$$$",           // the backup first,
      "rename bak.$$$ kvdata.bak", "open .", "fsync", "close",  // flushed
      "rename tmp.$$$ kvdata.q8", "open .", "fsync", "close",   // then the new content
      "close"};                                             // the file read
  // clang-format on
  EXPECT_EQ(count.traceWithPaths(), expected);
}

}  // namespace
