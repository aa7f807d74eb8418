// An 8 GiB sparse file saved in a child process: the save's peak memory
// stays far below the file's size, and the copy keeps the holes.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "storage/save_engine.h"
#include "storage_test_support.h"
#include "support/fault_injection.h"
#include "support/pattern_bytes.h"
#include "support/temp_dir.h"

namespace {

// The type is 64 bits wide, since 8 GiB does not fit in 32 bits.
constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kGiB = 1024 * kMiB;
constexpr std::uint64_t kSize = 8 * kGiB;

// A figure of /proc/self/status in KiB ("VmRSS", "VmHWM").
long statusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The colon keeps a field from matching a longer name that begins with it. stol skips the
    // blanks before the number and stops at the unit behind it. A field that is not listed gives
    // -1.
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

struct LargeCase {
  const char* what;
  // The system calls made to fail with error during the save, which forces it onto the way of
  // copying named by what.
  std::vector<std::string> refused;
  int error;
};

class LargeSparseFile : public testing::TestWithParam<LargeCase> {};

TEST_P(LargeSparseFile, SavesInBoundedMemoryAndStaysSparse) {
  TempDir dir;
  struct statvfs space {};
  if (::statvfs(".", &space) == 0 && space.f_bavail * space.f_frsize < 256 * kMiB)
    GTEST_SKIP() << "the temporary directory's file system has less than the 256 MiB free that "
                    "the 8 GiB sparse file needs";
  // Just over 1 MiB of data in all; the rest of the 8 GiB is holes.
  const std::vector<Piece> data = {{4 * kGiB, patternBytes(kMiB, 1)},
                                   {kSize - 4096, patternBytes(4096, 2)}};
  try {
    writeSparseFile("big.dat", kSize, data);
  } catch (const std::exception&) {
    GTEST_SKIP() << "the temporary directory's file system cannot hold an 8 GiB file";
  }
  // The data needs little more than 1 MiB, so more than 16 MiB allocated means that the holes were
  // filled.
  if (allocatedBytes("big.dat") > 16 * kMiB)
    GTEST_SKIP() << "the temporary directory's file system keeps no holes";

  // One patch inside data, one in a hole, and one whose 10 bytes end exactly at the file's end, so
  // the size must not change.
  const std::vector<Piece> patches = {
      {4 * kGiB + 10, "in the middle"}, {2 * kGiB, "in a hole"}, {kSize - 10, "at the end"}};
  const LargeCase& c = GetParam();
  // VmHWM is the peak of a whole process, so the save gets a process of its own, apart from the
  // memory other tests have used.
  const ChildOutcome child = runInChild([&] {
    const long before = statusKiB("VmRSS");
    FaultInjection refusing({1, true, c.error, c.refused});
    const SaveResult result = savePatched({"big.dat", rangesOf(patches), {}, {}, "big.bak"});
    std::ostringstream report;
    // Three figures with blanks between them, read back in the same order by the parent.
    report << result.ok() << " " << before << " " << statusKiB("VmHWM");
    return report.str();
  });
  std::istringstream report(child.report);
  bool saved = false;
  long before = 0;
  long peak = 0;
  ASSERT_TRUE(report >> saved >> before >> peak) << child.exitCode << " " << child.report;
  EXPECT_TRUE(saved);
  std::cout << "  " << c.what << ": peak RSS " << peak << " KiB (" << before
            << " KiB before the save)\n";
  // 64 MiB, a 128th of the file's size.
  EXPECT_LT(peak, 64 * 1024);

  EXPECT_EQ(std::filesystem::file_size("big.dat"), kSize);
  EXPECT_LT(allocatedBytes("big.dat"), 16 * kMiB);
  std::string middle = data[0].second;
  middle.replace(10, patches[0].second.size(), patches[0].second);
  EXPECT_EQ(readRange("big.dat", 4 * kGiB, kMiB), middle);
  std::string end = data[1].second;
  end.replace(4096 - 10, patches[2].second.size(), patches[2].second);
  EXPECT_EQ(readRange("big.dat", kSize - 4096, 4096), end);
  // Reads 16 bytes before the patch, its 9 bytes and 7 behind it: the surroundings in the former
  // hole must still read as zeros.
  EXPECT_EQ(readRange("big.dat", 2 * kGiB - 16, 32),
            std::string(16, '\0') + "in a hole" + std::string(7, '\0'));
  EXPECT_EQ(readRange("big.dat", 6 * kGiB, 4096), std::string(4096, '\0'));
  // The backup must hold the old bytes, without the patch.
  EXPECT_EQ(readRange("big.bak", 4 * kGiB, kMiB), data[0].second);
}

// Refusing ioctl leaves copy_file_range; refusing both leaves the read/write loop. The tests are
// named by index because what contains blanks and a slash, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, LargeSparseFile,
    testing::Values(LargeCase{"data ranges by copy_file_range", {"ioctl"}, EOPNOTSUPP},
                    LargeCase{"the read/write loop", {"ioctl", "copy_file_range"}, EXDEV}),
    [](const auto& testInfo) { return "case" + std::to_string(testInfo.index); });

}  // namespace
