// On a file system with reflinks (XFS in a loop file, in a mount namespace
// of a child process) the old content is cloned: no byte is copied, and the
// new file shares the old one's blocks.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "storage/save_engine.h"
#include "storage_test_support.h"
#include "support/fault_injection.h"
#include "support/pattern_bytes.h"
#include "support/temp_dir.h"

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

std::uint64_t freeBytes(const char* path) {
  struct statvfs space {};
  return ::statvfs(path, &space) == 0 ? space.f_bfree * space.f_frsize : 0;
}

// In the child: the loop mount, then one save of an 8 MiB file.
std::string saveOnXfs() {
  if (::unshare(CLONE_NEWNS) != 0 ||
      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return "skip: no mount namespace";
  if (std::system("mount -o loop xfs.img mnt 2>/dev/null") != 0) return "skip: no loop mount";
  const std::string old = patternBytes(8 * kMiB, 5);
  writeFileBytes("mnt/file.dat", old);
  ::sync();
  const std::uint64_t before = freeBytes("mnt");
  const std::string patch = "patched";
  std::vector<std::string> trace;
  SaveResult result;
  {
    FaultInjection count({});
    result = savePatched({"mnt/file.dat", {rangeOf(3 * kMiB, patch)}, {}, {}, "mnt/file.bak"});
    trace = count.trace();
  }
  ::sync();
  const std::uint64_t used = before - freeBytes("mnt");
  std::string report;
  if (!result.ok()) report += "the save failed; ";
  if (std::find(trace.begin(), trace.end(), "ioctl") == trace.end() ||
      std::find(trace.begin(), trace.end(), "copy_file_range") != trace.end() ||
      std::find(trace.begin(), trace.end(), "pread") != trace.end())
    report += "not cloned; ";
  if (!holds("mnt/file.dat", std::string(old).replace(3 * kMiB, patch.size(), patch)))
    report += "wrong new content; ";
  if (!holds("mnt/file.bak", old)) report += "wrong backup; ";
  if (used > kMiB) report += "the copy took " + std::to_string(used) + " bytes; ";
  ::umount("mnt");
  return report.empty() ? "ok" : report;
}

TEST(Reflink, ClonesTheOldContent) {
  if (::geteuid() != 0) GTEST_SKIP() << "a loop mount needs root";
  if (std::system("command -v mkfs.xfs >/dev/null") != 0)
    GTEST_SKIP() << "mkfs.xfs (xfsprogs) is not installed";
  TempDir dir;
  std::filesystem::create_directory("mnt");
  writeSparseFile("xfs.img", 300 * kMiB, {});
  if (std::system("mkfs.xfs -q -m reflink=1 xfs.img") != 0)
    GTEST_SKIP() << "mkfs.xfs cannot make a file system with reflinks";
  const ChildOutcome child = runInChild(saveOnXfs);
  if (child.report.rfind("skip: ", 0) == 0) GTEST_SKIP() << child.report.substr(6);
  EXPECT_EQ(child.report, "ok") << "exit code " << child.exitCode;
}

}  // namespace
