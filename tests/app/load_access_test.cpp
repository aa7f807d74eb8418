// How each run opens the files it loads: the dump and --diff, which write
// nothing, only for reading (so a read-only backup can be compared); the
// editor and the runs that save for reading and writing, as before. Seen
// through the system-call seam, and as a user whom the file modes bind.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/diff_mode.h"
#include "app/dump_mode.h"
#include "app/import_mode.h"
#include "app/startup.h"
#include "console/os/files.h"
#include "data/layout.h"
#include "support/child_process.h"
#include "support/data_files.h"
#include "support/temp_dir.h"

namespace {

// Every opening through the system-call seam: "kvdata.q8 read" or
// "kvdata.q8 read-write".
std::vector<std::string> openings;

int recordingOpen(const char* path, int flags, mode_t mode) {
  const int access = flags & O_ACCMODE;
  openings.push_back(std::string(path) + (access == O_RDONLY ? " read"
                                          : access == O_RDWR ? " read-write"
                                                             : " write"));
  return realSystemCalls().open(path, flags, mode);
}

using ModeRun = std::function<int(const std::vector<std::string>&)>;

int dump(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  return runDump(arguments, out, err);
}
int diff(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  return runDiff(arguments, out, err);
}
int importRun(const std::vector<std::string>& arguments) {
  std::istringstream in;
  std::ostringstream out, err;
  return runImport(arguments, in, out, err);
}
// The editor's start: the command line, then the load.
int editor(const std::vector<std::string>& arguments) {
  startWithoutTerminal(arguments);
  loadFiles();
  return 0;
}

struct AccessCase {
  const char* label;
  ModeRun run;
  std::vector<std::string> arguments;
  int exitCode;
  std::vector<std::string> openings;
};

void PrintTo(const AccessCase& c, std::ostream* out) { *out << c.label; }

const char* const kDataFiles[] = {"kvdata.q8", "sub.q8", "other.q8", "savedata.q8"};

// kDataFiles: the main file, a second file, another base file and a save
// file whose slots 4 and 5 differ.
void writeDataFiles() {
  const std::string base = dataFileBytes(baseLayout(), kBaseFileEnd, 3, 1);
  for (const char* name : {"kvdata.q8", "sub.q8"}) writeFileBytes(name, base);
  writeFileBytes("other.q8", dataFileBytes(baseLayout(), kBaseFileEnd, 4, 2));
  writeFileBytes("savedata.q8",
                 dataFileBytes(saveSlotLayout(4), saveSlotLayout(kSaveSlots - 1).end, 5, 3));
}

class LoadAccess : public testing::TestWithParam<AccessCase> {
 protected:
  void SetUp() override {
    writeDataFiles();
    openings.clear();
    systemCalls.open = recordingOpen;
  }
  void TearDown() override { systemCalls = realSystemCalls(); }

  TempDir dir;
};

TEST_P(LoadAccess, OpensForWritingOnlyWhatItMaySave) {
  const AccessCase& c = GetParam();
  EXPECT_EQ(c.run(c.arguments), c.exitCode);
  EXPECT_EQ(openings, c.openings);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LoadAccess,
    testing::Values(
        AccessCase{"dump", dump, {"--dump"}, 0, {"kvdata.q8 read"}},
        AccessCase{"dumpBothFiles",
                   dump,
                   {"--dump-all=json", "sub.q8"},
                   0,
                   {"kvdata.q8 read", "sub.q8 read"}},
        AccessCase{"dumpSlot", dump, {"-s4", "--dump=csv"}, 0, {"savedata.q8 read"}},
        AccessCase{"diff",
                   diff,
                   {"--diff=other.q8"},
                   kDifferentExitCode,
                   {"kvdata.q8 read", "other.q8 read"}},
        AccessCase{"diffSlot",
                   diff,
                   {"-s4", "--diff-slot=5"},
                   kDifferentExitCode,
                   {"savedata.q8 read", "savedata.q8 read"}},
        AccessCase{"editor", editor, {"sub.q8"}, 0, {"kvdata.q8 read-write", "sub.q8 read-write"}},
        // A dry run saves nothing, but loads as the import that saves.
        AccessCase{
            "setDryRun", importRun, {"--set=1.war=3", "--dry-run"}, 0, {"kvdata.q8 read-write"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

constexpr uid_t kNobody = 65534;

// As a user whom the permission bits bind (nobody, when the tests run as
// root), files of mode 0444 can be dumped and compared, and --set, which
// saves, still refuses them.
TEST(ReadOnlyFiles, AreDumpedAndComparedButNotSet) {
  TempDir dir;
  ASSERT_EQ(::chmod(".", 0777), 0);
  writeDataFiles();
  for (const char* name : kDataFiles) ASSERT_EQ(::chmod(name, 0444), 0) << name;
  const ChildOutcome child = runInChild([]() -> std::string {
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
         ::setresuid(kNobody, kNobody, kNobody) != 0))
      return "cannot become nobody";
    const std::pair<ModeRun, std::vector<std::string>> runs[] = {
        {dump, {"--dump", "sub.q8"}},
        {diff, {"--diff=other.q8"}},
        {diff, {"-s4", "--diff-slot=5"}},
        {importRun, {"--set=1.war=3"}},
    };
    std::string codes;
    for (const auto& [run, arguments] : runs) codes += std::to_string(run(arguments)) + " ";
    return codes;
  });
  EXPECT_EQ(child.exitCode, 0);
  EXPECT_EQ(child.report, "0 1 1 103 ");
}

}  // namespace
