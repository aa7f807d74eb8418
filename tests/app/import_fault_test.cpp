// An import whose save fails at its Nth system call, for N = 1, 2, ... until
// it goes through: every time each file holds exactly its old or its new
// bytes, the old content keeps a name, no temporary file is left once the
// calls work again, and the run ends with the save's exit code and message.
// A signal that arrives during the save ends the run only after it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "app/import_mode.h"
#include "console/os/files.h"
#include "data/layout.h"
#include "storage/save_engine.h"
#include "support/data_files.h"
#include "support/fault_injection.h"
#include "support/temp_dir.h"

namespace {

constexpr int kWarOffsetInA = 12;
constexpr char kOlderBackup[] = "an older backup";

struct SavedFile {
  std::string name;
  std::string backup;
  std::string oldBytes;
  std::string newBytes;
};

// Writes the file and an older backup; the new bytes have record 1's war
// changed as the --set returned beside them changes it.
SavedFile prepare(const std::string& name, const std::string& backup, std::uint32_t seed,
                  std::string& set) {
  SavedFile file{name, backup, dataFileBytes(baseLayout(), kBaseFileEnd + 50, 20, seed), ""};
  writeFileBytes(name, file.oldBytes);
  writeFileBytes(backup, kOlderBackup);
  file.newBytes = file.oldBytes;
  char& war = file.newBytes[sectionAOffset(baseLayout(), 1) + kWarOffsetInA];
  war = static_cast<char>(war ^ 1);
  set = std::to_string(static_cast<unsigned char>(war));
  return file;
}

int importWith(const std::vector<std::string>& arguments, std::string& err) {
  std::istringstream in;
  std::ostringstream out, errors;
  const int code = runImport(arguments, in, out, errors);
  err = errors.str();
  return code;
}

struct FaultCase {
  int error;
  bool fromThereOn;
};

class ImportSaveFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(ImportSaveFaults, LoseNothing) {
  bool injected = true;
  for (int call = 1; injected && call < 200; ++call) {
    TempDir dir;
    std::string war1, war2, err;
    const std::vector<SavedFile> files = {prepare("kvdata.q8", "kvdata.bak", 1, war1),
                                          prepare("sub.q8", "sub.bak", 2, war2)};
    const std::vector<std::string> arguments = {"sub.q8", "--set=1.war=" + war1,
                                                "--set=2:1.war=" + war2};
    // The calls before the save: a dry run makes the same ones and stops there.
    std::vector<std::string> dryRun = arguments;
    dryRun.emplace_back("--dry-run");
    int callsBeforeSave = 0;
    {
      FaultInjection count({0, false, 0});
      ASSERT_EQ(importWith(dryRun, err), 0) << err;
      callsBeforeSave = count.calls();
    }
    int code = 0;
    {
      FaultInjection fault({callsBeforeSave + call, GetParam().fromThereOn, GetParam().error});
      code = importWith(arguments, err);
      injected = fault.failures() > 0;
    }
    SCOPED_TRACE("failing call " + std::to_string(call));
    // Some calls may fail without harm (flushing the directory).
    const bool saved = code == 0;
    if (!saved) {
      EXPECT_EQ(code, kSaveFailedExitCode);
      EXPECT_EQ(err.rfind("rosteredit: the save failed: ", 0), 0u) << err;
      // The message says which file is saved when only the main one is.
      const bool onlyMainSaved = readFileBytes(files[0].name) == files[0].newBytes &&
                                 readFileBytes(files[1].name) == files[1].oldBytes;
      EXPECT_EQ(err.find("kvdata.q8 is saved, sub.q8 is not.\n") != std::string::npos,
                onlyMainSaved)
          << err;
    }
    // Cleaning up works once the calls work again.
    if (!GetParam().fromThereOn) {
      EXPECT_FALSE(fileExists(kTempFileName));
      EXPECT_FALSE(fileExists(kTempBackupName));
    }
    for (const SavedFile& file : files) {
      const std::string now = readFileBytes(file.name);
      ASSERT_TRUE(now == file.oldBytes || now == file.newBytes) << file.name;
      // The old content keeps a name: the file's own, the backup's, or the
      // temporary backup's when even putting it back failed.
      if (now == file.newBytes) {
        const bool kept =
            readFileBytes(file.backup) == file.oldBytes ||
            (fileExists(kTempBackupName) && readFileBytes(kTempBackupName) == file.oldBytes);
        EXPECT_TRUE(kept) << file.name;
      }
      if (saved) {
        EXPECT_EQ(now, file.newBytes) << file.name;
      }
    }
  }
  EXPECT_FALSE(injected) << "the save never went through";
}

INSTANTIATE_TEST_SUITE_P(Errors, ImportSaveFaults,
                         testing::Values(FaultCase{ENOSPC, false}, FaultCase{EIO, true},
                                         FaultCase{EACCES, false}));

// A termination request at the save's first rename, as a kill(1) would send
// it; the rename goes on.
int renameAfterASignal(const char* from, const char* to) {
  ::kill(::getpid(), SIGTERM);
  return realSystemCalls().rename(from, to);
}

TEST(ImportSignal, ArrivingDuringTheSaveEndsTheRunOnceBothFilesAreSaved) {
  TempDir dir;
  std::string war1, war2;
  const std::vector<SavedFile> files = {prepare("kvdata.q8", "kvdata.bak", 1, war1),
                                        prepare("sub.q8", "sub.bak", 2, war2)};
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    systemCalls.rename = renameAfterASignal;
    std::string err;
    ::_exit(importWith({"sub.q8", "--set=1.war=" + war1, "--set=2:1.war=" + war2}, err));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "ended with " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  for (const SavedFile& file : files) {
    EXPECT_TRUE(readFileBytes(file.name) == file.newBytes) << file.name << " is not saved";
    EXPECT_TRUE(readFileBytes(file.backup) == file.oldBytes) << file.name << " has no backup";
  }
  EXPECT_FALSE(fileExists(kTempFileName));
  EXPECT_FALSE(fileExists(kTempBackupName));
}

}  // namespace
