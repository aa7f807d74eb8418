// A base file without an empty record: it loads as full, comes back byte
// for byte when saved, and after a delete saves and loads again with one
// entry less and no record standing twice.
#include <gtest/gtest.h>

#include "data/data_state.h"
#include "data/layout.h"
#include "data/loader.h"
#include "roster_test_support.h"
#include "support/keys.h"
#include "support/temp_dir.h"

namespace {

constexpr char kMainFile[] = "kvdata.q8";

// The bytes of a base file holding records[1..100], followed by 64 bytes
// that the editor never interprets.
std::string baseFileBytes(const CharacterRecord* records) {
  std::string bytes(kBaseFileEnd + 64, '\0');
  for (std::size_t at = kBaseFileEnd; at < bytes.size(); ++at)
    bytes[at] = static_cast<char>(at * 31);
  for (int i = 1; i <= kBaseRecordCount; ++i) {
    const std::string part = recordBytes(records[i]);
    bytes.replace(static_cast<std::size_t>(i - 1) * kSectionAPartSize, kSectionAPartSize, part, 0,
                  kSectionAPartSize);
    bytes.replace(kBaseSectionB + static_cast<std::size_t>(i - 1) * kSectionBPartSize,
                  kSectionBPartSize, part, kSectionAPartSize, kSectionBPartSize);
  }
  return bytes;
}

void loadMainFile() {
  dataState.recordCount = kBaseRecordCount;
  loadDataFile(kMainFile, 1);
  dataState.pageCount[1] = computePageCount(1);
}

TEST(FullSideFile, SavesUnchangedAndDeletesWithoutADuplicate) {
  TempDir dir;
  CharacterRecord records[kBaseRecordCount + 1] = {};
  for (int i = 1; i <= kBaseRecordCount; ++i) records[i] = seededRecord(1000 + i);
  const std::string original = baseFileBytes(records);
  writeFileBytes(dir.file(kMainFile), original);

  {
    WatchedRun run;
    loadMainFile();
    EXPECT_EQ(dataState.firstEmpty[1], 101);
    EXPECT_EQ(dataState.pageCount[1], 10);
    run.run(keyBytes("sy", kKeyEsc));
    EXPECT_EQ(readFileBytes(dir.file(kMainFile)), original);
  }
  {
    WatchedRun run;
    loadMainFile();
    run.run(keyBytes(kKeyDown, kKeyDown, kKeyDown, kKeyDown, "dy", kKeyEsc),
            "y");  // delete record 5, then save when leaving
    EXPECT_FALSE(dataState.modified);
  }
  CharacterRecord expected[kBaseRecordCount + 1] = {};
  for (int i = 1; i <= 99; ++i) expected[i] = records[i < 5 ? i : i + 1];
  expected[100] = records[100];
  expected[100].nameKanji[0] = 0;
  EXPECT_EQ(readFileBytes(dir.file(kMainFile)), baseFileBytes(expected));

  WatchedRun reloaded;
  loadMainFile();
  EXPECT_EQ(dataState.firstEmpty[1], 100);
  EXPECT_EQ(entriesInUse(1), 99);
}

}  // namespace
