// How each run opens the files it loads: the dump and --diff, which write
// nothing, only for reading (so a read-only backup can be compared); the
// editor and the runs that save for reading and writing, as before.
#include <fcntl.h>
#include <gtest/gtest.h>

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

using Run = std::function<int(const std::vector<std::string>&)>;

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
  Run run;
  std::vector<std::string> arguments;
  int exitCode;
  std::vector<std::string> openings;
};

void PrintTo(const AccessCase& c, std::ostream* out) { *out << c.label; }

class LoadAccess : public testing::TestWithParam<AccessCase> {
 protected:
  void SetUp() override {
    const std::string base = dataFileBytes(baseLayout(), kBaseFileEnd, 3, 1);
    for (const char* name : {"kvdata.q8", "sub.q8"}) writeFileBytes(name, base);
    writeFileBytes("other.q8", dataFileBytes(baseLayout(), kBaseFileEnd, 4, 2));
    writeFileBytes("savedata.q8",
                   dataFileBytes(saveSlotLayout(4), saveSlotLayout(kSaveSlots - 1).end, 5, 3));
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

}  // namespace
