// The save engine interrupted at every system call: the call fails (once,
// or from there on, with ENOSPC, EIO, EACCES or EXDEV), or the process ends
// there as a crash would. Every time the target's name holds the old or the
// new content, the old content keeps a name that the next save does not
// remove, and the next save succeeds and backs up what the target held.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "storage/save_engine.h"
#include "storage_test_support.h"
#include "support/fault_injection.h"
#include "support/pattern_bytes.h"
#include "support/temp_dir.h"

namespace {

constexpr std::uint64_t kKiB = 1024;

// A file, its patches and an older backup. Plain: all in the working
// directory. Elsewhere: a sparse file in a folder, with the second patch in
// a hole, and its backup on another file system (/dev/shm), so that the
// link is refused and the backup is copied by the read/write loop.
class Fixture {
 public:
  explicit Fixture(bool elsewhere) : elsewhere_(elsewhere) {
    if (elsewhere) {
      std::filesystem::create_directory("games");
      backupDir_ = "/dev/shm/rosteredit-test-" + std::to_string(::getpid()) + "/";
      std::filesystem::create_directory(backupDir_);
      target = "games/file.dat";
      writeSparseFile(target, 256 * kKiB,
                      {{0, patternBytes(8192, 1)}, {128 * kKiB, patternBytes(9000, 2)}});
    } else {
      target = "file.dat";
      writeFileBytes(target, patternBytes(20000, 3));
    }
    backup = backupDir_ + "file.bak";
    writeFileBytes(backup, older);
    oldBytes = readFileBytes(target);
    newBytes = oldBytes;
    for (const Piece& patch : patches)
      newBytes.replace(patch.first, patch.second.size(), patch.second);
  }
  ~Fixture() {
    std::error_code ignored;
    if (!backupDir_.empty()) std::filesystem::remove_all(backupDir_, ignored);
  }
  Fixture(const Fixture&) = delete;
  Fixture& operator=(const Fixture&) = delete;

  // Elsewhere needs /dev/shm on another file system than the target.
  bool possible() const {
    struct stat here {
    }, there{};
    return !elsewhere_ || (::stat(target.c_str(), &here) == 0 &&
                           ::stat(backupDir_.c_str(), &there) == 0 && here.st_dev != there.st_dev);
  }

  SaveRequest request() const { return {target, rangesOf(patches), {}, {}, backup}; }

  bool leftovers() const {
    return fileExists(std::filesystem::path(target).parent_path() / kTempFileName) ||
           fileExists(backupDir_ + kTempBackupName);
  }

  // What is wrong with the names after an interrupted save, or "".
  std::string broken() const {
    const std::string now = readFileBytes(target);
    const std::string kept = readFileBytes(backup);
    if (now != oldBytes && now != newBytes) return "the target holds neither content";
    if (now != oldBytes && kept != oldBytes) return "the old content has no name";
    if (kept != oldBytes && kept != older) return "the backup holds something else";
    return "";
  }

  // The next save: it succeeds, and the backup holds what the target held.
  void saveAgain() const {
    const std::string before = readFileBytes(target);
    const SaveResult again = savePatched(request());
    EXPECT_TRUE(again.ok()) << static_cast<int>(again.step) << " " << again.status.code;
    EXPECT_TRUE(holds(target, newBytes));
    EXPECT_TRUE(holds(backup, before));
    EXPECT_FALSE(leftovers());
  }

  std::string target;
  std::string backup;
  const std::string older = "an older backup";
  const std::vector<Piece> patches = {{10, "first patch"}, {19990, "last"}};
  std::string oldBytes;
  std::string newBytes;

 private:
  bool elsewhere_;
  std::string backupDir_;
};

int cleanCallCount(bool elsewhere) {
  TempDir dir;
  Fixture fixture(elsewhere);
  FaultInjection count({});
  EXPECT_TRUE(savePatched(fixture.request()).ok());
  return count.calls();
}

struct FaultCase {
  bool elsewhere;
  int error;
  bool fromThereOn;
};

class EngineFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(EngineFaults, LeaveOldOrNewAndSayWhy) {
  const FaultCase& c = GetParam();
  const int calls = cleanCallCount(c.elsewhere);
  for (int n = 1; n <= calls + 1; ++n) {
    SCOPED_TRACE("call " + std::to_string(n));
    TempDir dir;
    Fixture fixture(c.elsewhere);
    if (!fixture.possible()) GTEST_SKIP() << "no second file system at /dev/shm";
    SaveResult result;
    std::string failedCall;
    {
      FaultInjection fault({n, c.fromThereOn, c.error});
      result = savePatched(fixture.request());
      if (n <= calls) failedCall = fault.trace()[static_cast<std::size_t>(n - 1)];
    }
    SCOPED_TRACE(failedCall);
    if (!result.ok()) {
      EXPECT_EQ(result.status, ioStatusFromErrno(c.error));
      EXPECT_TRUE(holds(fixture.target, fixture.oldBytes));
    }
    EXPECT_EQ(fixture.broken(), "");
    if (!c.fromThereOn) {
      EXPECT_FALSE(fixture.leftovers());
    }
    if (result.ok()) {
      EXPECT_TRUE(holds(fixture.target, fixture.newBytes));
      EXPECT_TRUE(holds(fixture.backup, fixture.oldBytes));
    }
    fixture.saveAgain();
  }
}

std::vector<FaultCase> faultCases() {
  std::vector<FaultCase> cases;
  for (bool elsewhere : {false, true})
    for (int error : {ENOSPC, EIO, EACCES, EXDEV})
      for (bool fromThereOn : {false, true}) cases.push_back({elsewhere, error, fromThereOn});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineFaults, testing::ValuesIn(faultCases()),
                         [](const auto& testInfo) {
                           const FaultCase& c = testInfo.param;
                           return std::string(c.elsewhere ? "elsewhere" : "plain") + "_errno" +
                                  std::to_string(c.error) +
                                  (c.fromThereOn ? "_fromThereOn" : "_once");
                         });

class EngineKilled : public testing::TestWithParam<bool> {};

// A child process saves and ends at call N, before making it.
TEST_P(EngineKilled, AtAnyCallLeavesOldOrNew) {
  const bool elsewhere = GetParam();
  const int calls = cleanCallCount(elsewhere);
  for (int n = 1; n <= calls + 1; ++n) {
    SCOPED_TRACE("killed before call " + std::to_string(n));
    TempDir dir;
    Fixture fixture(elsewhere);
    if (!fixture.possible()) GTEST_SKIP() << "no second file system at /dev/shm";
    const ChildOutcome child = runInChild([&] {
      FaultInjection kill({n, false, 0, {}, true});
      return savePatched(fixture.request()).ok() ? "saved" : "failed";
    });
    if (n <= calls) {
      EXPECT_EQ(child.exitCode, kKilledAtCall);
    } else {
      EXPECT_EQ(child.report, "saved");
    }
    EXPECT_EQ(fixture.broken(), "");
    fixture.saveAgain();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineKilled, testing::Bool(), [](const auto& testInfo) {
  return std::string(testInfo.param ? "elsewhere" : "plain");
});

}  // namespace
