// A session ended by a signal: the value it unwinds with, the exit status
// and the report, and a save that a signal does not cut short.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "app/startup.h"
#include "console/memory_backend.h"
#include "console/os/files.h"
#include "data/data_state.h"
#include "data/layout.h"
#include "storage/save_engine.h"
#include "support/data_files.h"
#include "support/keys.h"
#include "support/temp_dir.h"

namespace {

constexpr std::size_t kWarOffsetInA = 12;
// The E key, item 5 (war), the new value: one accepted edit of entry 1.
const std::string kEditWar = keyBytes("E599", kKeyReturn);

std::string baseFile() {
  std::string bytes(kBaseFileEnd, '\0');
  bytes[kBaseSectionB] = 'A';  // a name: entry 1 is in use
  return bytes;
}

class SignalEnd : public testing::Test {
 protected:
  void SetUp() override { writeFileBytes("kvdata.q8", baseFile()); }

  int run() { return runEditor({}, keys, report); }

  TempDir dir;
  MemoryBackend keys;
  std::string report;
};

TEST_F(SignalEnd, ASignalWhileTheRosterWaitsEndsWith128PlusItsNumber) {
  struct Case {
    int signalNumber;
    bool edited;
    std::string report;
  };
  const Case cases[] = {
      {SIGHUP, false, "rosteredit: the session ended on a hang-up (SIGHUP).\n"},
      {SIGINT, false, "rosteredit: the session ended on an interrupt (SIGINT).\n"},
      {SIGTERM, true,
       "rosteredit: the session ended on a termination request (SIGTERM).\n"
       "rosteredit: the unsaved changes are kept in kvdata.q8.recover; starting again on the same "
       "files offers to restore them.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signalNumber);
    keys = MemoryBackend{};
    if (c.edited) keys.type(kEditWar);
    keys.typeSignal(c.signalNumber);
    keys.type(keyBytes(kKeyEsc));  // never read: the signal comes first
    EXPECT_EQ(run(), 128 + c.signalNumber);
    EXPECT_EQ(report, c.report);
    EXPECT_EQ(keys.keysLeft(), 0u) << "keys are discarded";
    EXPECT_EQ(readFileBytes("kvdata.q8"), baseFile()) << "nothing saved";
    EXPECT_EQ(fileExists("kvdata.q8.recover"), c.edited);
  }
}

// The save runs no console step, so a signal that arrives in its middle (at
// its flush, here) is seen only once the save has finished.
MemoryBackend* signalledBackend = nullptr;

int fsyncThenSignal(int fd) {
  signalledBackend->deliverSignal(SIGTERM);
  return realSystemCalls().fsync(fd);
}

TEST_F(SignalEnd, ASignalDuringASaveTakesEffectWhenTheSaveHasFinished) {
  keys.type(keyBytes(kEditWar, "Sy", kKeyEsc));
  signalledBackend = &keys;
  systemCalls.fsync = fsyncThenSignal;
  const int code = run();
  systemCalls = realSystemCalls();
  EXPECT_EQ(code, 128 + SIGTERM);
  EXPECT_EQ(report, "rosteredit: the session ended on a termination request (SIGTERM).\n")
      << "the changes were saved";
  std::string saved = baseFile();
  saved[sectionAOffset(baseLayout(), 1) + kWarOffsetInA] = 99;
  EXPECT_EQ(readFileBytes("kvdata.q8"), saved);
  EXPECT_EQ(readFileBytes("kvdata.bak"), baseFile());
  EXPECT_FALSE(fileExists(kTempFileName));
  EXPECT_FALSE(dataState.modified);
  EXPECT_EQ(keys.keysLeft(), 0u) << "the ESC after the save is never read";
}

}  // namespace
