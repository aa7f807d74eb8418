// The main-loop fuzz entry's folder in memory against the kernel's: the
// same editing session, with its loads, saves and backups, leaves the same
// names holding the same bytes and permission bits in both.
#include "memory_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/startup.h"
#include "console/memory_backend.h"
#include "console/os/files.h"
#include "data/layout.h"
#include "support/data_files.h"
#include "support/keys.h"
#include "support/temp_dir.h"

namespace {

struct Session {
  const char* what;
  std::vector<std::string> arguments;
  std::map<std::string, std::string> files;
  std::string keys;
  std::size_t namesLeft;  // each saved file with its backup
};

// Each name left with its bytes and permission bits.
struct Left {
  std::string bytes;
  mode_t mode;
  bool operator==(const Left&) const = default;
};
using Folder = std::map<std::string, Left>;

void run(const Session& session) {
  MemoryBackend keys;
  keys.type(session.keys);
  std::string report;
  try {
    runEditor(session.arguments, keys, report);
  } catch (const KeyScriptExhausted&) {
    // A session may stop while the editor waits for a key.
  }
}

Left leftAt(const std::string& name, const std::string& bytes) {
  struct stat info {};
  EXPECT_EQ(systemCalls.stat(name.c_str(), &info), 0) << name;
  return {bytes, info.st_mode & 07777};
}

Folder onDisk(const Session& session) {
  const TempDir directory;
  for (const auto& [name, bytes] : session.files) {
    writeFileBytes(name, bytes);
    std::filesystem::permissions(name, std::filesystem::perms(0644));
  }
  run(session);
  Folder left;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    left[entry.path().filename().string()] =
        leftAt(entry.path().filename().string(), readFileBytes(entry.path().string()));
  return left;
}

Folder inMemory(const Session& session) {
  useMemoryFiles();
  for (const auto& [name, bytes] : session.files) putMemoryFile(name, bytes);
  run(session);
  Folder left;
  for (const std::string& name : memoryFileNames())
    left[name] = leftAt(name, *memoryFileBytes(name));
  useRealFiles();
  return left;
}

TEST(MemoryFiles, ASessionLeavesTheSameFilesAsOnDisk) {
  const FileLayout base = baseLayout();
  const FileLayout slot3 = saveSlotLayout(3);
  const std::string edit = keyBytes('E', '5', "99", kKeyReturn);
  const Session sessions[] = {
      {"two base files, saved twice",
       {"sub.q8"},
       {{"kvdata.q8", dataFileBytes(base, base.end + 40, 12, 1)},
        {"sub.q8", dataFileBytes(base, base.end, 3, 2)}},
       keyBytes(edit, 'S', 'y', kKeyReturn, edit, kKeyEsc, 'y'),
       4},
      {"a save slot, one entry deleted",
       {"-s3"},
       {{"savedata.q8", dataFileBytes(slot3, saveSlotLayout(9).end, 30, 3)}},
       keyBytes(kKeyDown, kKeyDown, 'D', 'y', 'S', 'y', kKeyEsc),
       2},
      {"left without saving",
       {},
       {{"kvdata.q8", dataFileBytes(base, base.end, 5, 4)}},
       keyBytes(edit, kKeyEsc, 'n'),
       1},
  };
  for (const Session& session : sessions) {
    const Folder disk = onDisk(session);
    EXPECT_EQ(disk.size(), session.namesLeft) << session.what;
    EXPECT_EQ(inMemory(session), disk) << session.what;
  }
}

}  // namespace
