// Owner, group and permission bits of a saved file: kept where the process
// may give them (as root), and where it may not (another user), the save
// still goes through with the group it may give and the permission bits.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "storage/save_engine.h"
#include "storage_test_support.h"
#include "support/fault_injection.h"
#include "support/pattern_bytes.h"
#include "support/temp_dir.h"

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
constexpr gid_t kOtherGroup = 100;

struct stat statusOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info;
}

struct OwnedFile {
  std::string old = patternBytes(5000, 4);
  std::string patch = "patch";
  SaveRequest request{"file.dat", {rangeOf(100, patch)}, {}, {}, "file.bak"};

  OwnedFile(uid_t owner, gid_t group, mode_t mode) {
    writeFileBytes("file.dat", old);
    EXPECT_EQ(::chown("file.dat", owner, group), 0);
    EXPECT_EQ(::chmod("file.dat", mode), 0);
  }
  std::string wanted() const { return std::string(old).replace(100, patch.size(), patch); }
};

class KeptOwner : public testing::TestWithParam<bool> {};

// As root the new file, and a backup copied where links are refused, get
// the old owner and group.
TEST_P(KeptOwner, AsRoot) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
  const bool linksRefused = GetParam();
  TempDir dir;
  OwnedFile file(kNobody, kNoGroup, 0640);
  {
    FaultInjection refusing({linksRefused ? 1 : 0, true, EPERM, {"link"}});
    ASSERT_TRUE(savePatched(file.request).ok());
  }
  EXPECT_TRUE(holds("file.dat", file.wanted()));
  EXPECT_TRUE(holds("file.bak", file.old));
  for (const char* name : {"file.dat", "file.bak"}) {
    const struct stat info = statusOf(name);
    EXPECT_EQ(info.st_uid, kNobody) << name;
    EXPECT_EQ(info.st_gid, kNoGroup) << name;
    EXPECT_EQ(info.st_mode & 07777, 0640u) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptOwner, testing::Bool(), [](const auto& testInfo) {
  return std::string(testInfo.param ? "backupCopied" : "backupLinked");
});

// Another user saves a root-owned file it may write through its group: the
// owner cannot be given (the file becomes the user's), the group can (the
// user belongs to it), and the permission bits are kept.
TEST(KeptOwnerAsAnotherUser, TheGroupAndBitsAreKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "becoming another user needs root";
  TempDir dir;
  ASSERT_EQ(::chmod(".", 0777), 0);
  OwnedFile file(0, kOtherGroup, 0664);
  writeFileBytes("file.bak", "older");
  const ChildOutcome child = runInChild([&]() -> std::string {
    const gid_t groups[] = {kOtherGroup};
    if (::setgroups(1, groups) != 0 || ::setresgid(kNoGroup, kNoGroup, kNoGroup) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0)
      return "cannot become nobody";
    const SaveResult result = savePatched(file.request);
    return result.ok() ? "saved" : "failed with " + std::to_string(result.status.code);
  });
  ASSERT_EQ(child.report, "saved");
  EXPECT_TRUE(holds("file.dat", file.wanted()));
  EXPECT_TRUE(holds("file.bak", file.old));
  const struct stat info = statusOf("file.dat");
  EXPECT_EQ(info.st_uid, kNobody);
  EXPECT_EQ(info.st_gid, kOtherGroup);
  EXPECT_EQ(info.st_mode & 07777, 0664u);
}

}  // namespace
