// The save engine's outcomes: patches and backups, the checks that write
// nothing, the backup taken before the rename, links refused, and the three
// ways of copying the old content.
#include "storage/save_engine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "console/os/runtime.h"
#include "storage_test_support.h"
#include "support/fault_injection.h"
#include "support/pattern_bytes.h"
#include "support/temp_dir.h"

namespace {

constexpr std::size_t kFileSize = 10000;

std::string patched(std::string bytes, const std::vector<Piece>& patches) {
  for (const Piece& patch : patches) bytes.replace(patch.first, patch.second.size(), patch.second);
  return bytes;
}

bool leftovers() { return fileExists(kTempFileName) || fileExists(kTempBackupName); }

struct OutcomeCase {
  const char* what;
  std::string target;
  std::vector<Piece> patches;
  std::vector<Piece> expected;
  std::optional<std::uint64_t> expectedSize;
  std::string backup;
  SaveStep step;
  int code;
};

class Outcomes : public testing::TestWithParam<OutcomeCase> {};

// The target holds the patched copy after a save and its old bytes after
// anything else; the backup holds the old bytes only after a save that
// asked for one; no temporary name is left.
TEST_P(Outcomes, WriteAllOrNothing) {
  const OutcomeCase& c = GetParam();
  TempDir dir;
  const std::string old = patternBytes(kFileSize, 7);
  writeFileBytes("file.dat", old);
  writeFileBytes("file.bak", "older");
  std::filesystem::create_directory("folder");
  if (c.target == kTempFileName) writeFileBytes(kTempFileName, old);
  SaveRequest request{c.target, rangesOf(c.patches), rangesOf(c.expected), c.expectedSize,
                      c.backup};
  const SaveResult result = savePatched(request);
  EXPECT_EQ(result.step, c.step);
  EXPECT_EQ(result.status.code, c.code);
  const bool saved = c.step == SaveStep::Done;
  EXPECT_TRUE(holds("file.dat", saved ? patched(old, c.patches) : old));
  EXPECT_TRUE(holds("file.bak", saved && !c.backup.empty() ? old : "older"));
  if (c.target == kTempFileName) {
    EXPECT_TRUE(holds(kTempFileName, old));
  } else {
    EXPECT_FALSE(leftovers());
  }
}

const std::string kHeld = patternBytes(kFileSize, 7).substr(5000, 300);

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Outcomes, testing::Values(
    OutcomeCase{"patched, with a backup", "file.dat", {{100, "AB"}, {9998, "YZ"}}, {}, {},
                "file.bak", SaveStep::Done, 0},
    OutcomeCase{"patched, backup left alone", "file.dat", {{0, "A"}}, {}, {}, "",
                SaveStep::Done, 0},
    OutcomeCase{"nothing to patch", "file.dat", {}, {}, {}, "file.bak", SaveStep::Done, 0},
    OutcomeCase{"expected bytes and size hold", "file.dat", {{5000, "new"}}, {{5000, kHeld}},
                kFileSize, "file.bak", SaveStep::Done, 0},
    OutcomeCase{"expected bytes changed", "file.dat", {{5000, "new"}},
                {{5000, kHeld.substr(0, 299) + "!"}}, {}, "file.bak", SaveStep::Changed, 0},
    OutcomeCase{"expected size changed", "file.dat", {{5000, "new"}}, {}, kFileSize + 1,
                "file.bak", SaveStep::Changed, 0},
    OutcomeCase{"a patch past the end", "file.dat", {{0, "A"}, {kFileSize - 1, "YZ"}}, {}, {},
                "file.bak", SaveStep::OutsideFile, kIoShortRead},
    OutcomeCase{"an expected range past the end", "file.dat", {{0, "A"}}, {{kFileSize, "Z"}},
                {}, "file.bak", SaveStep::OutsideFile, kIoShortRead},
    OutcomeCase{"no such file", "gone.dat", {{0, "A"}}, {}, {}, "file.bak", SaveStep::Open,
                kIoNotFound},
    OutcomeCase{"a directory", "folder", {}, {}, {}, "file.bak", SaveStep::Open,
                kIoAccessDenied},
    OutcomeCase{"a file named like the temporary file", kTempFileName, {{0, "A"}}, {}, {},
                "file.bak", SaveStep::Open, kIoAccessDenied},
    OutcomeCase{"the backup is the file itself", "file.dat", {{0, "A"}}, {}, {}, "./file.dat",
                SaveStep::Open, kIoAccessDenied}),
    [](const auto& testInfo) { return "case" + std::to_string(testInfo.index); });
// clang-format on

// A file with an older backup, saved with one patch under a fault plan.
struct Saved {
  std::string old = patternBytes(kFileSize, 9);
  std::string patch = "new bytes";
  std::string wanted = patched(old, {{4321, patch}});
  SaveRequest request{"file.dat", {rangeOf(4321, patch)}, {}, {}, "file.bak"};
  std::vector<std::string> trace;

  Saved() {
    writeFileBytes("file.dat", old);
    writeFileBytes("file.bak", "older");
    ::chmod("file.dat", 02751);
  }

  SaveResult saveWith(FaultPlan plan) {
    FaultInjection fault(std::move(plan));
    const SaveResult result = savePatched(request);
    trace = fault.trace();
    return result;
  }
};

// The backup takes the old content before the target is replaced: when the
// final rename fails, both names hold the old content.
TEST(SaveOrder, TheBackupComesFirst) {
  TempDir dir;
  Saved saved;
  const SaveResult result = saved.saveWith({2, false, EIO, {"rename"}});
  EXPECT_EQ(result.step, SaveStep::Replace);
  EXPECT_EQ(result.status, ioStatusFromErrno(EIO));
  EXPECT_TRUE(holds("file.dat", saved.old));
  EXPECT_TRUE(holds("file.bak", saved.old));
  EXPECT_FALSE(leftovers());
}

// Where links are refused, the backup is a copy. It and the new file keep
// the target's mode, set-id bits included.
TEST(SaveBackup, IsACopyWhereLinksAreRefused) {
  TempDir dir;
  Saved saved;
  ASSERT_TRUE(saved.saveWith({1, true, EPERM, {"link"}}).ok());
  EXPECT_TRUE(holds("file.dat", saved.wanted));
  EXPECT_TRUE(holds("file.bak", saved.old));
  for (const char* name : {"file.dat", "file.bak"}) {
    struct stat info {};
    ASSERT_EQ(::stat(name, &info), 0);
    EXPECT_EQ(info.st_nlink, 1u) << name;
    EXPECT_EQ(info.st_mode & 07777, 02751u) << name;
  }
  EXPECT_FALSE(leftovers());
}

// A backup name that is already a link of the file keeps the old content
// without a second link through bak.$$$, which a rename onto the same file
// would leave behind.
TEST(SaveBackup, ThatIsAlreadyALinkOfTheFileStays) {
  TempDir dir;
  Saved saved;
  std::filesystem::remove("file.bak");
  std::filesystem::create_hard_link("file.dat", "file.bak");
  ASSERT_TRUE(saved.saveWith({}).ok());
  EXPECT_EQ(std::count(saved.trace.begin(), saved.trace.end(), "link"), 0);
  EXPECT_TRUE(holds("file.dat", saved.wanted));
  EXPECT_TRUE(holds("file.bak", saved.old));
  EXPECT_FALSE(leftovers());
}

// A target named through symbolic links: the file at the end of them is
// saved beside itself, the links stay links, and the backup holds the old
// content itself, not a link that would follow the file to its new content.
struct LinkCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
  std::string backup;
  SaveStep step;
  int code;
};

class SaveThroughLinks : public testing::TestWithParam<LinkCase> {};

bool isLink(const std::string& path) {
  return std::filesystem::is_symlink(std::filesystem::symlink_status(path));
}

TEST_P(SaveThroughLinks, SaveTheFileTheyName) {
  const LinkCase& c = GetParam();
  TempDir dir;
  std::filesystem::create_directory("real");
  const std::string old = patternBytes(kFileSize, 5);
  writeFileBytes("real/file.dat", old);
  for (const auto& [name, pointsTo] : c.links) {
    const std::string absolute = std::filesystem::current_path().string() + "/";
    std::filesystem::create_symlink(
        pointsTo.starts_with("/") ? absolute + pointsTo.substr(1) : pointsTo, name);
  }
  const std::string patch = "patched";
  SaveRequest request{"link.dat", {rangeOf(200, patch)}, {}, {}, c.backup};
  const SaveResult result = savePatched(request);
  EXPECT_EQ(result.step, c.step);
  EXPECT_EQ(result.status.code, c.code);
  const bool saved = c.step == SaveStep::Done;
  EXPECT_TRUE(holds("real/file.dat", saved ? patched(old, {{200, patch}}) : old));
  for (const auto& link : c.links) EXPECT_TRUE(isLink(link.first)) << link.first;
  if (saved) {
    EXPECT_TRUE(holds(c.backup, old));
    EXPECT_FALSE(isLink(c.backup));
  }
  for (const char* folder : {"", "real/"})
    for (const char* name : {kTempFileName, kTempBackupName})
      EXPECT_FALSE(fileExists(folder + std::string(name))) << folder << name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SaveThroughLinks, testing::Values(
    LinkCase{"a link into another folder", {{"link.dat", "real/file.dat"}}, "link.bak",
             SaveStep::Done, 0},
    LinkCase{"an absolute link", {{"link.dat", "/real/file.dat"}}, "link.bak", SaveStep::Done, 0},
    LinkCase{"links to links, the last one relative to its own folder",
             {{"real/hop.dat", "file.dat"}, {"link.dat", "real/hop.dat"}}, "link.bak",
             SaveStep::Done, 0},
    LinkCase{"the backup beside the file it names", {{"link.dat", "real/file.dat"}},
             "real/file.bak", SaveStep::Done, 0},
    LinkCase{"a link to nothing", {{"link.dat", "real/gone.dat"}}, "link.bak", SaveStep::Open,
             kIoNotFound},
    LinkCase{"a link to itself", {{"link.dat", "link.dat"}}, "link.bak", SaveStep::Open,
             kIoAccessDenied},
    LinkCase{"a link whose backup is its own name", {{"link.dat", "real/file.dat"}},
             "./link.dat", SaveStep::Open, kIoAccessDenied},
    LinkCase{"a link to the backup's name", {{"link.dat", "real/file.dat"}}, "real/file.dat",
             SaveStep::Open, kIoAccessDenied}),
    [](const auto& testInfo) { return "case" + std::to_string(testInfo.index); });
// clang-format on

// A backup name that is a symbolic link to the file names no old content:
// it is replaced by a real backup, even when the file has other names.
TEST(SaveBackup, ThatIsASymbolicLinkToTheFileIsReplaced) {
  TempDir dir;
  Saved saved;
  std::filesystem::create_hard_link("file.dat", "other.dat");
  std::filesystem::remove("file.bak");
  std::filesystem::create_symlink("file.dat", "file.bak");
  ASSERT_TRUE(saved.saveWith({}).ok());
  EXPECT_TRUE(holds("file.dat", saved.wanted));
  EXPECT_TRUE(holds("file.bak", saved.old));
  EXPECT_FALSE(isLink("file.bak"));
  EXPECT_FALSE(leftovers());
}

// Whatever holds a temporary name when a save starts, a leftover of a save
// cut short or a link planted there, is replaced and never written through:
// the file a planted link names keeps its bytes.
TEST(SaveTemporaryNames, ALeftoverOrAPlantedLinkIsNotWrittenThrough) {
  for (const char* name : {kTempFileName, kTempBackupName}) {
    for (const bool planted : {false, true}) {
      TempDir dir;
      Saved saved;
      writeFileBytes("elsewhere", "not ours");
      if (planted)
        std::filesystem::create_symlink("elsewhere", name);
      else
        writeFileBytes(name, "left over");
      ASSERT_TRUE(saved.saveWith({}).ok()) << name << (planted ? " planted" : " left over");
      EXPECT_TRUE(holds("file.dat", saved.wanted)) << name;
      EXPECT_TRUE(holds("file.bak", saved.old)) << name;
      EXPECT_TRUE(holds("elsewhere", "not ours")) << name;
      EXPECT_FALSE(leftovers()) << name;
    }
  }
}

// Three ways of copying the old content, each giving the same bytes; the
// two that follow the data ranges keep a sparse file sparse.
struct CopyCase {
  const char* what;
  std::vector<std::string> refused;  // calls that answer error
  int error;
  bool staysSparse;
  std::vector<std::string> used;  // calls the copy must make
};

class CopyPaths : public testing::TestWithParam<CopyCase> {};

TEST_P(CopyPaths, GiveTheSameBytes) {
  const CopyCase& c = GetParam();
  TempDir dir;
  constexpr std::uint64_t kMiB = 1024 * 1024;
  const std::vector<Piece> data = {{0, patternBytes(64 * 1024, 1)},
                                   {kMiB, patternBytes(3 * 128 * 1024 + 17, 2)}};
  writeSparseFile("file.dat", 3 * kMiB, data);
  const std::string patch = "patched";
  std::string wanted(3 * kMiB, '\0');
  for (const Piece& piece : data) wanted.replace(piece.first, piece.second.size(), piece.second);
  wanted.replace(kMiB + 5, patch.size(), patch);
  std::vector<std::string> trace;
  {
    FaultInjection refusing({1, true, c.error, c.refused});
    ASSERT_TRUE(savePatched({"file.dat", {rangeOf(kMiB + 5, patch)}, {}, {}, ""}).ok());
    trace = refusing.trace();
  }
  EXPECT_TRUE(holds("file.dat", wanted));
  if (c.staysSparse) {
    EXPECT_LT(allocatedBytes("file.dat"), kMiB);
  }
  for (const std::string& call : c.used) {
    EXPECT_NE(std::find(trace.begin(), trace.end(), call), trace.end()) << call;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyPaths,
                         testing::Values(CopyCase{"clone refused: the data ranges in the kernel",
                                                  {"ioctl"},
                                                  EOPNOTSUPP,
                                                  true,
                                                  {"lseek", "copy_file_range", "ftruncate"}},
                                         CopyCase{"no kernel copy between the files: the loop",
                                                  {"ioctl", "copy_file_range"},
                                                  EXDEV,
                                                  true,
                                                  {"pread", "pwrite", "ftruncate"}},
                                         CopyCase{"holes unknown: the whole file as data",
                                                  {"ioctl", "lseek"},
                                                  EINVAL,
                                                  false,
                                                  {"copy_file_range"}}),
                         [](const auto& testInfo) {
                           return "case" + std::to_string(testInfo.index);
                         });

}  // namespace
