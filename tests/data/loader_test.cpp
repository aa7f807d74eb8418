// Loading: files of exactly the needed length, the first empty record and
// the page count, the halts for missing and short files, and any truncation
// or flipped byte ending cleanly.
#include "data/loader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "console/os/files.h"
#include "console/os/runtime.h"
#include "data/data_state.h"
#include "data_test_support.h"
#include "support/data_files.h"
#include "support/session.h"
#include "support/temp_dir.h"

namespace {

// Fixture for the loader tests. It loads nothing itself: each test picks the base or save layout
// through useBase or useSlot before calling tryLoad, because the number of records to load comes
// from the global dataState.
class Loading : public testing::Test {
 protected:
  // Sets only the record count and does not switch saveMode off again, so a test that covers both
  // kinds of file has to run its base cases before its save cases.
  void useBase() { dataState.recordCount = kBaseRecordCount; }
  void useSlot(int slot) {
    dataState.saveMode = true;
    dataState.saveSlot = static_cast<std::uint16_t>(slot);
    dataState.recordCount = kSaveRecordCount;
  }
  TempDir dir;
  ScriptedSession session;
};

// Every byte of both parts of record i lands in record i: the file's
// bytes come back from the decoded records.
TEST_F(Loading, BaseFileOfExactLengthLoadsEveryPartFromItsOffset) {
  useBase();
  // 6900 bytes is exactly what 100 records need: 100 parts of 31 bytes in section A, ending at
  // 3100, then 100 parts of 38 bytes in section B.
  const std::string bytes = dataFileBytes(baseLayout(), 6900, 100, 7);
  writeFileBytes("kvdata.q8", bytes);
  ASSERT_EQ(tryLoad("kvdata.q8", 1).exitCode, 0);
  for (int i = 1; i <= 100; ++i) {
    std::uint8_t a[kSectionAPartSize], b[kSectionBPartSize];
    encodeSectionA(dataState.records[i][1], a);
    encodeSectionB(dataState.records[i][1], b);
    // Encoding the decoded record again and comparing it with the file catches a wrong offset as
    // well as any byte lost in decoding. Record numbers start at 1, so record 2 has its parts at
    // 31 and 3138.
    ASSERT_EQ(std::memcmp(a, bytes.data() + sectionAOffset(baseLayout(), i), sizeof a), 0) << i;
    ASSERT_EQ(std::memcmp(b, bytes.data() + sectionBOffset(baseLayout(), i), sizeof b), 0) << i;
  }
}

TEST_F(Loading, SaveSlotsReadTheirOwnSectionsAndMayEndAtSectionB) {
  // The lowest and the highest slot. For slot 9 the sections end at 9 * 35996 + 32384 = 356348,
  // which is also the whole file length here, so nothing follows section B.
  for (int slot : {0, 9}) {
    useSlot(slot);
    const FileLayout layout = saveSlotLayout(slot);
    const std::string bytes =
        dataFileBytes(layout, layout.end, 380, 11 + static_cast<std::uint32_t>(slot));
    writeFileBytes("savedata.q8", bytes);
    // Cleared so that the 381 expected below must come from this slot's load and not from the
    // previous turn.
    dataState.firstEmpty[1] = 0;
    ASSERT_EQ(tryLoad("savedata.q8", 1).exitCode, 0) << slot;
    for (int i : {1, 2, 380}) {
      std::uint8_t a[kSectionAPartSize], b[kSectionBPartSize];
      encodeSectionA(dataState.records[i][1], a);
      encodeSectionB(dataState.records[i][1], b);
      EXPECT_EQ(std::memcmp(a, bytes.data() + sectionAOffset(layout, i), sizeof a), 0) << slot;
      EXPECT_EQ(std::memcmp(b, bytes.data() + sectionBOffset(layout, i), sizeof b), 0) << slot;
    }
    EXPECT_EQ(dataState.firstEmpty[1], 381);  // no empty record: full
  }
}

TEST_F(Loading, OnlyTheGivenSideChanges) {
  useBase();
  // Side 1 gets three records in use and the file for side 2 gets five, so the expected firstEmpty
  // values, 4 and 6, differ and a load into the wrong side would show.
  fillSide(1, 100, 3);
  const CharacterRecord before = dataState.records[1][1];
  writeFileBytes("b.q8", dataFileBytes(baseLayout(), 6900, 5, 3));
  ASSERT_EQ(tryLoad("b.q8", 2).exitCode, 0);
  EXPECT_EQ(std::memcmp(&dataState.records[1][1], &before, sizeof before), 0);
  EXPECT_EQ(dataState.firstEmpty[1], 4);
  EXPECT_EQ(dataState.firstEmpty[2], 6);
}

// One table fill: the first inUse records are in use, so firstEmpty is inUse + 1, even for a full
// table, where that number is one past the last record.
struct CountCase {
  int inUse;
  int firstEmpty;
  int pageCount;
};

class FirstEmpty : public Loading, public testing::WithParamInterface<CountCase> {};

TEST_P(FirstEmpty, AndPageCount) {
  useBase();
  writeFileBytes("kvdata.q8", dataFileBytes(baseLayout(), 6900, GetParam().inUse, 5));
  ASSERT_EQ(tryLoad("kvdata.q8", 1).exitCode, 0);
  EXPECT_EQ(dataState.firstEmpty[1], GetParam().firstEmpty);
  EXPECT_EQ(computePageCount(1), GetParam().pageCount);
}

// The values sit around the page borders, at ten records to a page. The count includes the page of
// the first empty record: 10 in use puts that record, 11, on page 2. With 100 in use there is no
// record 101 to show, so the count stays at 10.
INSTANTIATE_TEST_SUITE_P(Cases, FirstEmpty,
                         testing::Values(CountCase{0, 1, 1}, CountCase{10, 11, 2},
                                         CountCase{15, 16, 2}, CountCase{20, 21, 3},
                                         CountCase{99, 100, 10}, CountCase{100, 101, 10}));

// Records after the first empty one are loaded and do not move firstEmpty.
TEST_F(Loading, TheLowestEmptyRecordWins) {
  useBase();
  std::string bytes = dataFileBytes(baseLayout(), 6900, 100, 9);
  // A zero in the first byte of a record's section B part makes the record empty. For record 4
  // that byte is at 3100 + 3 * 38 = 3214.
  bytes[sectionBOffset(baseLayout(), 4)] = '\0';
  // A second, later empty record: a loader that kept the last one found would report 8 instead of
  // 4.
  bytes[sectionBOffset(baseLayout(), 8)] = '\0';
  writeFileBytes("kvdata.q8", bytes);
  ASSERT_EQ(tryLoad("kvdata.q8", 1).exitCode, 0);
  EXPECT_EQ(dataState.firstEmpty[1], 4);
  EXPECT_FALSE(isEmptyRecord(dataState.records[5][1]));
}

TEST_F(Loading, MissingFileIs103WithANote) {
  for (bool save : {false, true}) {
    if (save)
      useSlot(3);
    else
      useBase();
    const LoadOutcome outcome = tryLoad("kvdata.q8", 1);
    EXPECT_EQ(outcome.exitCode, 103);
    EXPECT_EQ(outcome.report,
              "kvdata.q8: the file is missing.\nRuntime error 103 at 0002:0002.\r\n");
  }
}

TEST_F(Loading, ShortFileIs100WithItsSizeAndTheSizeNeeded) {
  struct ShortCase {
    int slot;  // -1: base file
    std::size_t size;
    std::string report;
  };
  // The address in the report tells which section ran short. 3099 bytes end one byte before
  // section A is complete and give 0002:0003, while 6899 bytes hold all of section A and give
  // 0002:0005. The size needed is the end of section B in both cases. For slot 2 that is 2 * 35996
  // + 32384 = 104376.
  const ShortCase cases[] = {
      {-1, 3099,
       "f: the file is too short (3099 bytes, 6900 needed).\nRuntime error 100 at 0002:0003.\r\n"},
      {-1, 6899,
       "f: the file is too short (6899 bytes, 6900 needed).\nRuntime error 100 at 0002:0005.\r\n"},
      {-1, 0,
       "f: the file is too short (0 bytes, 6900 needed).\nRuntime error 100 at 0002:0003.\r\n"},
      {2, 2 * 35996 + 32383,
       "f: the file is too short (104375 bytes, 104376 needed).\nRuntime error 100 at "
       "0002:0005.\r\n"},
  };
  for (const ShortCase& c : cases) {
    if (c.slot < 0)
      useBase();
    else
      useSlot(c.slot);
    writeFileBytes("f", patternBytes(c.size, 1));
    const LoadOutcome outcome = tryLoad("f", 1);
    EXPECT_EQ(outcome.exitCode, 100) << c.size;
    EXPECT_EQ(outcome.report, c.report);
  }
}

TEST_F(Loading, UnreadableFileIs103WithTheCause) {
  useBase();
  // The file exists at full length, so only the injected error can make the load fail.
  writeFileBytes("kvdata.q8", patternBytes(6900, 1));
  const std::pair<FileAccess, const char*> cases[] = {
      {FileAccess::ReadWrite, "reading and writing"}, {FileAccess::ReadOnly, "reading"}};
  for (const auto& [access, opening] : cases) {
    FaultInjection fault({1, false, EACCES});  // the opening
    const LoadOutcome outcome = tryLoad("kvdata.q8", 1, access);
    EXPECT_EQ(outcome.exitCode, 103);
    EXPECT_EQ(outcome.report, std::string("kvdata.q8: the file cannot be opened for ") + opening +
                                  " (access denied).\n"
                                  "Runtime error 103 at 0002:0002.\r\n");
  }
}

// A handful of calls, and none left open after a failure at any of them.
TEST_F(Loading, FewCallsAndEveryFailingOneEndsCleanly) {
  useBase();
  // 100 bytes more than needed: the trace below must still show just two reads, one for each
  // section.
  writeFileBytes("kvdata.q8", dataFileBytes(baseLayout(), 7000, 40, 2));
  int calls = 0;
  {
    // Call number 0 makes no call fail, so this run only counts and records the calls. Its scope
    // ends before the failing runs start.
    FaultInjection count({0, false, 0});
    ASSERT_EQ(tryLoad("kvdata.q8", 1).exitCode, 0);
    calls = count.calls();
    EXPECT_EQ(count.trace(),
              (std::vector<std::string>{"open", "lseek", "read", "lseek", "read", "close"}));
  }
  // Fails each call of the recorded sequence in turn, up to the final close, so even an error
  // after both sections were read must end in a runtime error.
  for (int n = 1; n <= calls; ++n) {
    dataState.firstEmpty[1] = 0;
    FaultInjection fault({n, false, EIO});
    const LoadOutcome outcome = tryLoad("kvdata.q8", 1);
    EXPECT_NE(outcome.exitCode, 0) << n;
    EXPECT_NE(outcome.report.find("Runtime error"), std::string::npos) << n;
  }
  // Every descriptor was given back: the next one is the lowest free again.
  DataFile probe;
  ASSERT_TRUE(openExisting(probe, "kvdata.q8").ok());
  const int fd = probe.fd;
  ASSERT_TRUE(closeFile(probe).ok());
  DataFile again;
  ASSERT_TRUE(openExisting(again, "kvdata.q8").ok());
  EXPECT_EQ(again.fd, fd);
  EXPECT_TRUE(closeFile(again).ok());
}

TEST_F(Loading, EveryTruncationLengthEndsInALoadOrA100) {
  useBase();
  // Two bytes beyond the needed length, so 6900, 6901 and 6902 must load and each shorter length
  // must halt.
  const std::string bytes = dataFileBytes(baseLayout(), 6902, 40, 4);
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    writeFileBytes("t.q8", bytes.substr(0, length));
    dataState.firstEmpty[1] = 0;
    const LoadOutcome outcome = tryLoad("t.q8", 1);
    ASSERT_EQ(outcome.exitCode, length >= 6900 ? 0 : 100) << length;
  }
}

TEST_F(Loading, AFlippedByteAnywhereStillLoadsAndLandsInItsRecord) {
  useBase();
  const std::string bytes = dataFileBytes(baseLayout(), 6910, 40, 6);
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::string flipped = bytes;
    // Inverting all eight bits guarantees a byte that differs from the original, whatever its
    // value was.
    flipped[at] = static_cast<char>(~flipped[at]);
    writeFileBytes("f.q8", flipped);
    dataState.firstEmpty[1] = 0;
    ASSERT_EQ(tryLoad("f.q8", 1).exitCode, 0) << at;
    // Bytes from 6900 on belong to no record, so for them a successful load is all there is to
    // check.
    if (at >= 6900) continue;
    const bool inA = at < 3100;
    // Works out the record from the file offset without the layout functions. For at = 3175, (3175
    // - 3100) / 38 is 1, so the byte belongs to record 2, at position 75 % 38 = 37, the last of
    // its section B part.
    const int record = static_cast<int>(inA ? at / 31 : (at - 3100) / 38) + 1;
    // Sized for the longer section B part, so it also holds the 31 bytes of a section A part.
    std::uint8_t part[kSectionBPartSize];
    if (inA)
      encodeSectionA(dataState.records[record][1], part);
    else
      encodeSectionB(dataState.records[record][1], part);
    const std::size_t within = inA ? at % 31 : (at - 3100) % 38;
    ASSERT_EQ(static_cast<char>(part[within]), flipped[at]) << at;
  }
}

}  // namespace
