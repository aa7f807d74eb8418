// Which files the data files are: the exact name before another case, and
// backup names that never hit a file being saved nor the other backup.
#include "data/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

// Checks how a requested data file name is matched with the names in a directory, and how backup
// names are picked for files saved together. The first test adds files one step at a time, so that
// each lookup has a new candidate. The second runs a table of collisions and compares all backup
// names of a case, in the order of its files.
TEST(ResolveDataFileName, PrefersTheExactNameThenAnotherCase) {
  TempDir dir;
  EXPECT_EQ(resolveDataFileName("kvdata.q8"), "kvdata.q8");  // nothing there
  writeFileBytes("KvData.Q8", "x");
  writeFileBytes("KVDATA.Q8", "x");
  // The names first differ in their second letter, and V sorts before v, although this file was
  // written last.
  EXPECT_EQ(resolveDataFileName("kvdata.q8"), "KVDATA.Q8");  // first in byte order
  writeFileBytes("kvdata.q8", "x");
  EXPECT_EQ(resolveDataFileName("kvdata.q8"), "kvdata.q8");
  // Only names without a directory fall back.
  std::filesystem::create_directory("d");
  writeFileBytes("d/SUB.Q8", "x");
  EXPECT_EQ(resolveDataFileName("d/sub.q8"), "d/sub.q8");
}

struct CollisionCase {
  const char* what;
  std::vector<std::string> files;
  std::vector<std::string> backups;
  // One flag per file: true keeps the backup in the file's own directory, and without it the
  // directory is dropped, as for "old/kvdata.q8".
  std::vector<bool> besideFile = {};
};

class BackupNames : public testing::TestWithParam<CollisionCase> {};

TEST_P(BackupNames, AreNeverAFileBeingSavedNorTheOtherBackup) {
  TempDir dir;
  EXPECT_EQ(chooseBackupNames(GetParam().files, GetParam().besideFile), GetParam().backups);
}

// The extension gives way to .bak first; if that name is taken, .bak is added to the full base
// name, and once more if needed. For "kvdata.q8" and "kvdata", the first takes "kvdata.bak", which
// is also both first choices of the second, so that one gets "kvdata.bak.bak".
INSTANTIATE_TEST_SUITE_P(
    Cases, BackupNames,
    testing::Values(
        CollisionCase{"plain", {"kvdata.q8", "sub.q8"}, {"kvdata.bak", "sub.bak"}},
        CollisionCase{
            "same name part", {"kvdata.q8", "old/kvdata.q8"}, {"kvdata.bak", "kvdata.q8.bak"}},
        CollisionCase{
            "same file twice", {"kvdata.q8", "kvdata.q8"}, {"kvdata.bak", "kvdata.q8.bak"}},
        CollisionCase{"same file written otherwise",
                      {"kvdata.q8", "./kvdata.q8"},
                      {"kvdata.bak", "kvdata.q8.bak"}},
        CollisionCase{
            "backup is the file itself", {"kvdata.q8", "sub.bak"}, {"kvdata.bak", "sub.bak.bak"}},
        CollisionCase{"backup is the other file",
                      {"kvdata.q8", "kvdata.bak"},
                      {"kvdata.q8.bak", "kvdata.bak.bak"}},
        CollisionCase{"full base name taken too",
                      {"kvdata.q8", "kvdata.q8.bak"},
                      {"kvdata.bak", "kvdata.q8.bak.bak"}},
        CollisionCase{"no extension", {"kvdata.q8", "kvdata"}, {"kvdata.bak", "kvdata.bak.bak"}},
        // A disk image's backup lies beside it.
        CollisionCase{"image", {"pc98/game.hdi"}, {"pc98/game.bak"}, {true}},
        CollisionCase{
            "image named as its backup", {"pc98/game.bak"}, {"pc98/game.bak.bak"}, {true}},
        CollisionCase{"image and a plain file",
                      {"pc98/kvdata.hdi", "kvdata.q8"},
                      {"pc98/kvdata.bak", "kvdata.bak"},
                      {true, false}}),
    [](const auto& testInfo) { return "case" + std::to_string(testInfo.index); });

// A save cut short after its backup step leaves the backup name as a second
// link of the file: it stays that file's backup, and is still taken for the
// other file's.
TEST(BackupNames, ThatAreASecondLinkOfTheFileItselfStayItsBackup) {
  struct LinkCase {
    const char* linkOf;
    std::vector<std::string> backups;
  };
  for (const LinkCase& c : {LinkCase{"kvdata.q8", {"kvdata.bak", "sub.bak"}},
                            LinkCase{"sub.q8", {"kvdata.q8.bak", "sub.bak"}}}) {
    TempDir dir;
    writeFileBytes("kvdata.q8", "main");
    writeFileBytes("sub.q8", "second");
    std::filesystem::create_hard_link(c.linkOf, "kvdata.bak");
    EXPECT_EQ(chooseBackupNames({"kvdata.q8", "sub.q8"}, {}), c.backups) << c.linkOf;
  }
}

}  // namespace
