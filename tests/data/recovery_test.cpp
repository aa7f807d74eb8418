// The recovery file: written only with unsaved changes, read back by the
// next session on the same files as one change that undo takes back;
// refused when it belongs to other files or is damaged in any field, and
// then left alone; written like a save, never over a data file.
#include "data/recovery.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/data_state.h"
#include "data/file_names.h"
#include "data/file_state.h"
#include "data/loader.h"
#include "data/save.h"
#include "storage/image_fixtures.h"
#include "storage/save_engine.h"
#include "support/data_files.h"
#include "support/fault_injection.h"
#include "support/session.h"
#include "support/temp_dir.h"

namespace {

constexpr char kRecovery[] = "kvdata.q8.recover";
constexpr std::size_t kMagicSize = 22;  // "rosteredit recovery 1\n"

// kvdata.q8.recover, then kvdata.q8.2.recover and on.
std::string numbered(int number) {
  return number == 1 ? kRecovery : "kvdata.q8." + std::to_string(number) + ".recover";
}

// What the start finds where at most one recovery file lies.
RecoveryFound findOnly(Recovery& found) {
  const std::vector<FoundRecovery> files = findRecovery(found);
  EXPECT_LE(files.size(), 1U);
  return files.empty() ? RecoveryFound::None : files.front().found;
}

// A session's start: the files loaded as the command line would load them.
void startSession(const std::string& second = "sub.q8", int slot = -1) {
  resetDataState();
  dataState.saveMode = slot >= 0;
  dataState.saveSlot = static_cast<std::uint16_t>(slot < 0 ? 0 : slot);
  dataState.recordCount = dataState.saveMode ? kSaveRecordCount : kBaseRecordCount;
  loadDataFile(mainDataFileName(), 1);
  if (!dataState.saveMode && !second.empty()) {
    dataState.hasSecondFile = true;
    dataState.secondFileName = second;
    loadDataFile(second, 2);
  }
}

// Both sides of the table with firstEmpty, to compare whole tables.
std::string tableBytes() {
  std::string bytes;
  for (int side = 1; side <= 2; ++side) {
    for (int n = 1; n <= dataState.recordCount; ++n)
      bytes += recordBytes(dataState.records[n][side]);
    bytes += std::to_string(dataState.firstEmpty[side]) + ";";
  }
  return bytes;
}

// Edits of the kind the roster makes: a field, a delete's move, a copy.
void editTable() {
  dataState.records[3][1].war = static_cast<std::uint8_t>(dataState.records[3][1].war ^ 0x5A);
  if (dataState.hasSecondFile) {
    dataState.records[2][2] = dataState.records[1][1];
    dataState.firstEmpty[2] = static_cast<std::uint16_t>(dataState.firstEmpty[2] - 1);
  }
  dataState.modified = true;
}

class RecoveryFile : public testing::Test {
 protected:
  void SetUp() override {
    writeFileBytes(kBaseDataFileName, mainBytes);
    writeFileBytes("sub.q8", secondBytes);
    writeFileBytes(kSaveDataFileName, dataFileBytes(saveSlotLayout(3), 360448, 30, 3));
  }

  // Writes the recovery of an edited session on the files and returns the
  // edited table.
  std::string writeEdited(const std::string& second = "sub.q8", int slot = -1) {
    startSession(second, slot);
    editTable();
    const std::string edited = tableBytes();
    EXPECT_NE(writeRecoveryIfUnsaved().find("kept in"), std::string::npos);
    return edited;
  }

  TempDir dir;
  ScriptedSession session;
  const std::string mainBytes = dataFileBytes(baseLayout(), 6900, 20, 1);
  const std::string secondBytes = dataFileBytes(baseLayout(), 6950, 12, 2);
};

TEST_F(RecoveryFile, TheNextSessionGetsTheEditsBackAsOneChangeThatUndoTakesBack) {
  for (const int slot : {-1, 3}) {
    const std::string recovery = slot < 0 ? kRecovery : "savedata.q8.recover";
    const std::string edited = writeEdited("sub.q8", slot);
    EXPECT_TRUE(fileExists(recovery));
    EXPECT_FALSE(fileExists(kTempFileName));
    startSession("sub.q8", slot);
    const std::string loaded = tableBytes();
    Recovery found;
    ASSERT_EQ(findOnly(found), RecoveryFound::Matching) << slot;
    const ChangePlace* place = applyRecovery(found, "R");
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->side, 1);
    EXPECT_EQ(place->record, 3);
    EXPECT_EQ(tableBytes(), edited);
    EXPECT_TRUE(dataState.modified);
    ASSERT_NE(undoChange(), nullptr);
    EXPECT_EQ(tableBytes(), loaded);
    EXPECT_FALSE(dataState.modified);
    discardRecovery();
    EXPECT_FALSE(fileExists(recovery));
  }
}

// The files themselves are never touched, and nothing unsaved writes nothing.
TEST_F(RecoveryFile, OnlyUnsavedChangesAreWritten) {
  startSession();
  EXPECT_EQ(writeRecoveryIfUnsaved(), "");
  // A change undone, or saved, is no longer unsaved.
  dataState.modified = true;
  EXPECT_EQ(writeRecoveryIfUnsaved(), "");
  editTable();
  ASSERT_EQ(saveAll(), SaveFailure::None);
  EXPECT_EQ(writeRecoveryIfUnsaved(), "");
  EXPECT_FALSE(fileExists(kRecovery));
  // A session whose load failed half way has nothing to keep.
  resetDataState();
  dataState.recordCount = kBaseRecordCount;
  dataState.hasSecondFile = true;
  loadDataFile(kBaseDataFileName, 1);
  EXPECT_EQ(writeRecoveryIfUnsaved(), "");
}

// Bytes outside the record sections are the game's: a change there (another
// slot saved by the game) leaves the recovery valid; a record section changed,
// another slot or other files make it another session's.
TEST_F(RecoveryFile, OneOfOtherFilesIsRefusedAndLeftAlone) {
  const struct {
    const char* what;
    void (*meanwhile)(const std::string& mainBytes);
    std::string second;
    int slot;
    RecoveryFound found;
  } cases[] = {
      {"untouched", [](const std::string&) {}, "sub.q8", -1, RecoveryFound::Matching},
      {"bytes behind the sections",
       [](const std::string& bytes) { writeFileBytes(kBaseDataFileName, bytes + "more"); },
       "sub.q8", -1, RecoveryFound::Matching},
      {"a record byte",
       [](const std::string& bytes) {
         std::string changed = bytes;
         changed[sectionAOffset(baseLayout(), 7) + 12] ^= 1;
         writeFileBytes(kBaseDataFileName, changed);
       },
       "sub.q8", -1, RecoveryFound::FilesChanged},
      {"no second file", [](const std::string&) {}, "", -1, RecoveryFound::OtherFiles},
      {"another second file",
       [](const std::string&) { std::filesystem::copy_file("sub.q8", "other.q8"); }, "other.q8", -1,
       RecoveryFound::OtherFiles},
  };
  for (const auto& c : cases) {
    SetUp();
    writeEdited();
    c.meanwhile(mainBytes);
    startSession(c.second, c.slot);
    const std::string loaded = tableBytes();
    Recovery found;
    EXPECT_EQ(findOnly(found), c.found) << c.what;
    EXPECT_EQ(tableBytes(), loaded) << c.what;
    EXPECT_EQ(saveAll(), SaveFailure::None) << c.what;
    // Only a recovery of these files goes with the session's save.
    EXPECT_EQ(fileExists(kRecovery), c.found != RecoveryFound::Matching) << c.what;
    std::filesystem::remove(kRecovery);
    std::filesystem::remove("other.q8");
  }
  // A save file's recovery names its slot.
  writeEdited("", 3);
  startSession("", 4);
  Recovery found;
  EXPECT_EQ(findOnly(found), RecoveryFound::OtherFiles);
}

// The recovery of an edited session on the files (record also edited when
// given), moved to the given name; kvdata.q8.recover must be free.
void writeEditedAs(const std::string& name, const std::string& second = "sub.q8", int record = 0) {
  startSession(second);
  editTable();
  if (record > 0) dataState.records[record][1].war ^= 3;
  ASSERT_NE(writeRecoveryIfUnsaved().find("kept in kvdata.q8.recover;"), std::string::npos);
  std::filesystem::rename(kRecovery, name);
}

// A name that holds another session's recovery, or anything else, is never
// written over: the changes go to the session's own recovery file, or else
// to the first free name; a link that points nowhere takes its name too.
TEST_F(RecoveryFile, TheChangesGoToTheSessionsOwnFileOrTheFirstFreeName) {
  std::vector<int> all;
  for (int number = 1; number <= kRecoveryNames; ++number) all.push_back(number);
  const struct {
    const char* what;
    std::vector<int> taken;  // by another session's file, or by links pointing nowhere
    bool links;
    int own;      // the number of the recovery file this session restored
    int written;  // 0: none
  } cases[] = {
      {"free", {}, false, 0, 1},          {"own", {}, false, 1, 1},
      {"own, numbered", {}, false, 2, 2}, {"own among others", {1, 3}, false, 2, 2},
      {"kept other", {1}, false, 0, 2},   {".2 taken", {1, 2}, false, 0, 3},
      {"a gap", {1, 3}, false, 0, 2},     {"a link pointing nowhere", {1}, true, 0, 2},
      {"all taken", all, false, 0, 0},
  };
  for (const auto& c : cases) {
    for (int number = 1; number <= kRecoveryNames + 1; ++number)
      std::filesystem::remove(numbered(number));
    std::string ownBefore;
    if (c.own > 0) {
      writeEditedAs(numbered(c.own));
      ownBefore = readFileBytes(numbered(c.own));
    }
    for (const int number : c.taken) {
      if (c.links)
        std::filesystem::create_symlink("nowhere", numbered(number));
      else
        writeFileBytes(numbered(number), "another session's");
    }
    startSession();
    Recovery found;
    static_cast<void>(findRecovery(found));
    if (c.own > 0) {
      ASSERT_NE(applyRecovery(found, "R"), nullptr) << c.what;
    }
    dataState.records[5][1].war = static_cast<std::uint8_t>(dataState.records[5][1].war ^ 1);
    dataState.modified = true;
    const std::string report = writeRecoveryIfUnsaved();
    if (c.written > 0) {
      EXPECT_EQ(report, "rosteredit: the unsaved changes are kept in " + numbered(c.written) +
                            "; starting again on the same files offers to restore them.\n")
          << c.what;
      EXPECT_NE(readFileBytes(numbered(c.written)), ownBefore) << c.what;
    } else {
      EXPECT_EQ(report,
                "rosteredit: the unsaved changes could not be kept in kvdata.q8.recover (it and "
                "every name up to kvdata.q8.99.recover are taken).\n")
          << c.what;
    }
    for (const int number : c.taken) {
      if (c.links)
        EXPECT_EQ(std::filesystem::read_symlink(numbered(number)), "nowhere") << c.what;
      else
        EXPECT_EQ(readFileBytes(numbered(number)), "another session's") << c.what << " " << number;
    }
    EXPECT_FALSE(fileExists(numbered(kRecoveryNames + 1))) << c.what;
    EXPECT_FALSE(fileExists(kTempFileName)) << c.what;
  }
}

// At the start every recovery file is looked at, past a gap too; the first
// one for these files as they are is offered and only it goes with the
// session, the others stay as they are.
TEST_F(RecoveryFile, AmongSeveralTheFirstOfTheseFilesIsOfferedAndOnlyItRemoved) {
  // 3 is missing; 4 and 5 are both of these files, 5 with another edit.
  writeEditedAs(numbered(4));
  const std::string offered = [] {
    Recovery found;
    static_cast<void>(findRecovery(found));
    static_cast<void>(applyRecovery(found, "R"));
    return tableBytes();
  }();
  writeEditedAs(numbered(5), "sub.q8", 7);
  std::filesystem::copy_file("sub.q8", "other.q8");
  writeEditedAs(numbered(1), "other.q8");
  writeFileBytes(numbered(2), "damaged");
  std::map<int, std::string> before;
  for (const int number : {1, 2, 5}) before[number] = readFileBytes(numbered(number));

  for (const bool save : {false, true}) {
    startSession();
    Recovery found;
    const std::vector<FoundRecovery> files = findRecovery(found);
    ASSERT_EQ(files.size(), 4U);
    const std::pair<std::string, RecoveryFound> wanted[] = {
        {numbered(1), RecoveryFound::OtherFiles},
        {numbered(2), RecoveryFound::Damaged},
        {numbered(4), RecoveryFound::Matching},
        {numbered(5), RecoveryFound::Matching}};
    for (std::size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(files[i].fileName, wanted[i].first);
      EXPECT_EQ(files[i].found, wanted[i].second) << files[i].fileName;
    }
    ASSERT_NE(applyRecovery(found, "R"), nullptr);
    EXPECT_EQ(tableBytes(), offered);
    if (save) {
      EXPECT_EQ(saveAll(), SaveFailure::None);
      EXPECT_FALSE(fileExists(numbered(4)));
    } else {
      // Not yet removed: a session ended now still finds it.
      EXPECT_TRUE(fileExists(numbered(4)));
    }
    for (const auto& [number, bytes] : before) EXPECT_EQ(readFileBytes(numbered(number)), bytes);
  }
}

std::string withByte(std::string bytes, std::size_t at, char value) {
  bytes.replace(at, 1, 1, value);
  return bytes;
}

// The file's last eight bytes are the fingerprint of the bytes before them.
std::string withChecksum(std::string bytes) {
  bytes.resize(bytes.size() - 8);
  std::uint64_t checksum =
      fingerprintOf({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>(checksum >> (8 * i));
  return bytes;
}

// Every field is checked: a file cut short, a byte changed anywhere, and
// fields that make no recovery even with a right checksum are damaged.
TEST_F(RecoveryFile, ADamagedFileIsRefusedAndLeftAlone) {
  writeEdited();
  const std::string good = readFileBytes(kRecovery);
  // After the magic: mode, slot, recordCount, sides; then side 1's name.
  const std::size_t mode = kMagicSize, count = kMagicSize + 3, sides = kMagicSize + 5;
  const std::size_t nameSize = kMagicSize + 6;
  const std::size_t firstEmpty = nameSize + 2 + 9 + 8;  // after "kvdata.q8" and its fingerprint
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"magic only", good.substr(0, kMagicSize)},
      {"cut in a record", good.substr(0, good.size() / 2)},
      {"without its last byte", good.substr(0, good.size() - 1)},
      {"a byte more", good + "x"},
      {"another version", withByte(good, kMagicSize - 2, '2')},
      {"a record byte changed",
       withByte(good, good.size() / 2, static_cast<char>(good[good.size() / 2] ^ 1))},
      {"the checksum changed", withByte(good, good.size() - 1, static_cast<char>(good.back() ^ 1))},
      {"mode 2", withChecksum(withByte(good, mode, 2))},
      {"recordCount 99", withChecksum(withByte(good, count, 99))},
      {"three sides", withChecksum(withByte(good, sides, 3))},
      {"no sides", withChecksum(withByte(good, sides, 0))},
      {"an empty name", withChecksum(withByte(withByte(good, nameSize, 0), nameSize + 1, 0))},
      {"firstEmpty 0", withChecksum(withByte(withByte(good, firstEmpty, 0), firstEmpty + 1, 0))},
      {"firstEmpty past the table", withChecksum(withByte(good, firstEmpty, 102))},
      {"longer than any recovery", std::string(std::size_t{1} << 21, 'r')},
  };
  for (const auto& c : cases) {
    writeFileBytes(kRecovery, c.bytes);
    startSession();
    const std::string loaded = tableBytes();
    Recovery found;
    EXPECT_EQ(findOnly(found), RecoveryFound::Damaged) << c.what;
    EXPECT_EQ(tableBytes(), loaded) << c.what;
    discardRecovery();
    EXPECT_EQ(readFileBytes(kRecovery), c.bytes) << c.what;
  }
  // The same edits with the fields as written are a recovery again.
  writeFileBytes(kRecovery, withChecksum(good));
  startSession();
  Recovery found;
  EXPECT_EQ(findOnly(found), RecoveryFound::Matching);
}

// Only a session that looked for the recovery file and offered it removes
// it: a save without the roster (an import) leaves it.
TEST_F(RecoveryFile, ASaveWithoutTheOfferLeavesIt) {
  writeEdited();
  startSession();
  editTable();
  EXPECT_EQ(saveAll(), SaveFailure::None);
  EXPECT_TRUE(fileExists(kRecovery));
}

TEST_F(RecoveryFile, OneThatCannotBeReadIsLeftAlone) {
  std::filesystem::create_directory(kRecovery);
  startSession();
  Recovery found;
  EXPECT_EQ(findOnly(found), RecoveryFound::Unreadable);
  discardRecovery();
  EXPECT_TRUE(std::filesystem::is_directory(kRecovery));
}

// Written like a save: a failing call leaves no file and no temporary name,
// and the report says the changes are lost and why, in the save's words. A
// data file of the recovery's name is never written over: the changes go to
// the next name, and not even a recovery file this session took for its own
// is written over a data file.
TEST_F(RecoveryFile, AFailedWriteSaysSoAndLeavesNothing) {
  const struct {
    const char* call;
    int error;
    const char* why;
  } cases[] = {
      {"open", ENOSPC, "the disk is full"},
      {"pwrite", ENOSPC, "the disk is full"},
      {"fsync", ENOSPC, "the disk is full"},
      {"close", ENOSPC, "the disk is full"},
      {"rename", ENOSPC, "the disk is full"},
      {"open", EACCES, "a file or the current directory is not writable"},
      {"pwrite", EIO, "a disk error"},
  };
  for (const auto& c : cases) {
    startSession();
    editTable();
    std::string report;
    {
      FaultInjection failing({1, false, c.error, {c.call}});
      report = writeRecoveryIfUnsaved();
    }
    EXPECT_EQ(report, std::string("rosteredit: the unsaved changes could not be kept in "
                                  "kvdata.q8.recover (") +
                          c.why + ").\n")
        << c.call << " " << c.error;
    EXPECT_FALSE(fileExists(kRecovery)) << c.call;
    EXPECT_FALSE(fileExists(kTempFileName)) << c.call;
  }
  writeFileBytes(kRecovery, secondBytes);
  startSession(kRecovery);
  editTable();
  EXPECT_NE(writeRecoveryIfUnsaved().find("kept in kvdata.q8.2.recover;"), std::string::npos);
  EXPECT_EQ(readFileBytes(kRecovery), secondBytes);
  startSession(kRecovery);
  editTable();
  dataState.recoveryFile = kRecovery;
  EXPECT_EQ(writeRecoveryIfUnsaved(),
            "rosteredit: the unsaved changes could not be kept in kvdata.q8.recover (it is a data "
            "file).\n");
  EXPECT_EQ(readFileBytes(kRecovery), secondBytes);
}

// Files inside a disk image keep their recovery beside the image, never
// inside it, named after the image and the main file.
TEST(RecoveryInAnImage, LiesBesideTheImageAndComesBack) {
  REQUIRE_IMAGE_TOOLS();
  const TempDir dir;
  const ScriptedSession session;
  VolumeRecipe recipe;
  recipe.files = {{"KVDATA.Q8", dataFileBytes(baseLayout(), 6900, 20, 71)}};
  const std::string image = hdiImage(pc98HardDisk({fatVolume(recipe)}, {512, 17, 8})).bytes;
  writeFileBytes("game.hdi", image);
  auto load = [] {
    resetDataState();
    dataState.recordCount = kBaseRecordCount;
    dataState.fileSource.image = "game.hdi";
    loadDataFile(std::move(locateDataFiles("kvdata.q8", "")[0]), 1);
  };
  load();
  editTable();
  const std::string edited = tableBytes();
  EXPECT_NE(writeRecoveryIfUnsaved().find("kept in game.hdi.kvdata.q8.recover"), std::string::npos);
  EXPECT_TRUE(fileExists("game.hdi.kvdata.q8.recover"));
  EXPECT_EQ(readFileBytes("game.hdi"), image);
  load();
  Recovery found;
  ASSERT_EQ(findOnly(found), RecoveryFound::Matching);
  ASSERT_NE(applyRecovery(found, "R"), nullptr);
  EXPECT_EQ(tableBytes(), edited);
}

}  // namespace
