// Saving through the prompt: the answers, byte-for-byte round trips of both
// layouts, the backup, leftovers of earlier saves, both sides, the case
// fallback, colliding backup names and failures that keep everything.
#include "page/save_prompt.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "console/console.h"
#include "console/sjis.h"
#include "data/data_state.h"
#include "data/file_names.h"
#include "data/loader.h"
#include "data/save.h"
#include "page/roster_state.h"
#include "page/save_texts.h"
#include "page/screen_regions.h"
#include "page/where_am_i.h"
#include "storage/save_engine.h"
#include "support/data_files.h"
#include "support/keys.h"
#include "support/message_recorder.h"
#include "support/session.h"
#include "support/temp_dir.h"

namespace {

class Saving : public testing::Test {
 protected:
  void SetUp() override {
    startConsole(screen);
    setWindow(1, 3, 80, 23);
  }

  // Writes and loads the base file (and a second file into side 2).
  void loadBase(const std::string& mainBytes, const std::string& secondName = "",
                const std::string& secondBytes = "") {
    dataState.recordCount = kBaseRecordCount;
    writeFileBytes(kBaseDataFileName, mainBytes);
    loadDataFile(kBaseDataFileName, 1);
    if (secondName.empty()) return;
    if (!secondBytes.empty()) writeFileBytes(secondName, secondBytes);
    dataState.hasSecondFile = true;
    dataState.secondFileName = secondName;
    loadDataFile(secondName, 2);
  }

  void loadSlot(int slot, const std::string& bytes) {
    dataState.saveMode = true;
    dataState.saveSlot = static_cast<std::uint16_t>(slot);
    dataState.recordCount = kSaveRecordCount;
    writeFileBytes(kSaveDataFileName, bytes);
    loadDataFile(kSaveDataFileName, 1);
  }

  // Types the answer and runs the prompt from column 1 of the message
  // line; returns the message line shown during the pause.
  std::uint8_t answered = 0;
  std::string answer(std::string_view key) {
    screen.type(key);
    moveCursor(1, kMessageLine);
    answered = savePrompt();
    EXPECT_FALSE(screen.heldMessages.empty());
    return screen.heldMessages.empty() ? "" : screen.heldMessages.back();
  }

  // A record's war field: edited in memory, expected at its file offset.
  void editWar(int side, int record, std::uint8_t value) {
    dataState.records[record][side].war = value;
    dataState.modified = true;
  }

  TempDir dir;
  ScriptedSession session;
  MessageRecorder screen;
};

std::string withByte(std::string bytes, std::size_t at, std::uint8_t value) {
  bytes[at] = static_cast<char>(value);
  return bytes;
}

std::size_t warOffset(const FileLayout& layout, int record) {
  return sectionAOffset(layout, record) + 12;
}

TEST_F(Saving, AnyAnswerButYWritesNothingAndKeepsModified) {
  const std::string bytes = dataFileBytes(baseLayout(), 6900, 10, 1);
  for (std::string key : {std::string("n"), keyBytes(kKeyEsc), std::string("x"),
                          keyBytes(kNoCharacterKey), std::string("N")}) {
    loadBase(bytes);
    editWar(1, 1, 99);
    const std::string shown = answer(key);
    EXPECT_EQ(shown, rowOf(saveTexts().notSaved));
    EXPECT_EQ(answered, static_cast<std::uint8_t>(key[0]));
    EXPECT_TRUE(dataState.modified);
    EXPECT_EQ(readFileBytes(kBaseDataFileName), bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1);
  }
  EXPECT_EQ(screen.pauses(), std::vector<int>(5, 1000));
}

TEST_F(Saving, ThePromptLeavesABlankMessageLineAndTheCursorAtColumn21) {
  loadBase(dataFileBytes(baseLayout(), 6900, 10, 1));
  moveCursor(70, kMessageLine);
  writeText("1/1");
  for (const char* key : {"y", "n"}) {
    answer(key);
    EXPECT_EQ(session.rowBytes(kMessageScreenRow),
              std::string(69, ' ') + "1/1" + std::string(8, ' '));
    EXPECT_EQ(cursorColumnInWindow(), 21);
    EXPECT_EQ(cursorRowInWindow(), kMessageLine);
  }
}

// While the result is shown, the status row tells what the result says.
TEST_F(Saving, TheStatusRowDropsItsUnsavedMarkWithTheSave) {
  const struct {
    const char* key;
    bool unsavedMark;
  } cases[] = {{"y", false}, {"n", true}};
  for (const auto& c : cases) {
    loadBase(dataFileBytes(baseLayout(), 6900, 10, 1));
    editWar(1, 1, 99);
    showWhereAmI();
    answer(c.key);
    ASSERT_FALSE(screen.heldStatusRows.empty());
    EXPECT_EQ(screen.heldStatusRows.back().find("未セーブ") != std::string::npos, c.unsavedMark)
        << c.key << ": " << screen.heldStatusRows.back();
  }
}

TEST_F(Saving, TheQuestionFollowsTheCursorAndIsCleared) {
  loadBase(dataFileBytes(baseLayout(), 6900, 10, 1));
  const std::string changed = toSjis("データが変更されています。");
  moveCursor(1, kMessageLine);
  writeText(changed);
  screen.type("n");
  savePrompt();
  // The pause shows the result alone: the 47 blanks covered both texts.
  EXPECT_EQ(screen.heldMessages.back(), rowOf(saveTexts().notSaved));
  EXPECT_EQ(saveTexts().question.size(), 21u);
  EXPECT_EQ(changed.size() + saveTexts().question.size(), 47u);
  EXPECT_EQ(saveTexts().saved.size(), 14u);
  EXPECT_EQ(saveTexts().notSaved.size(), 20u);
}

// The question itself, read off the screen while the answer is awaited.
TEST_F(Saving, AsksOnTheMessageLine) {
  loadBase(dataFileBytes(baseLayout(), 6900, 10, 1));
  moveCursor(1, kMessageLine);
  EXPECT_THROW(savePrompt(), KeyScriptExhausted);
  const std::string question = "セーブしますか？[y/n]";
  EXPECT_EQ(session.row(kMessageScreenRow).substr(0, question.size()), question);
}

struct RoundTripCase {
  const char* what;
  int slot;  // -1: base file
  std::size_t size;
};

class RoundTrip : public Saving, public testing::WithParamInterface<RoundTripCase> {};

// The new file differs from the old one in the edited byte only; the
// backup holds the old bytes; no temporary name is left.
TEST_P(RoundTrip, AnEditChangesOnlyItsByte) {
  const RoundTripCase& c = GetParam();
  const FileLayout layout = c.slot < 0 ? baseLayout() : saveSlotLayout(c.slot);
  const std::string bytes = dataFileBytes(layout, c.size, 30, 21);
  if (c.slot < 0)
    loadBase(bytes);
  else
    loadSlot(c.slot, bytes);
  const std::string name = c.slot < 0 ? kBaseDataFileName : kSaveDataFileName;
  const std::string backup = c.slot < 0 ? "kvdata.bak" : "savedata.bak";
  const int record = c.slot < 0 ? 95 : 380;
  const std::uint8_t war = static_cast<std::uint8_t>(bytes[warOffset(layout, record)] ^ 0x5A);
  editWar(1, record, war);
  EXPECT_EQ(answer("y"), rowOf(saveTexts().saved));
  EXPECT_FALSE(dataState.modified);
  EXPECT_EQ(readFileBytes(name), withByte(bytes, warOffset(layout, record), war));
  EXPECT_EQ(readFileBytes(backup), bytes);
  EXPECT_FALSE(fileExists(kTempFileName));
  EXPECT_FALSE(fileExists(kTempBackupName));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTrip,
    testing::Values(RoundTripCase{"base file of exactly its sections", -1, 6900},
                    RoundTripCase{"base file with trailing data", -1, 9000},
                    RoundTripCase{"slot 0", 0, 360448}, RoundTripCase{"slot 9", 9, 360448},
                    RoundTripCase{"longer than ten slots", 4, 500000},
                    // Shorter than 359040 + 156 x 9: the old block counts ran out.
                    RoundTripCase{"slot 9 ending at its section B", 9, 9 * 35996 + 32384},
                    RoundTripCase{"slot 0 ending at its section B", 0, 32384}),
    [](const auto& testInfo) { return "case" + std::to_string(testInfo.index); });

// The first save of a session keeps each file as it was loaded under its
// backup name; later saves leave those backups alone. A new session (the
// files loaded again) keeps its own start.
TEST_F(Saving, EverySaveOfASessionKeepsTheFilesAsLoadedAsTheBackups) {
  const std::string mainBytes = dataFileBytes(baseLayout(), 7000, 20, 3);
  const std::string secondBytes = dataFileBytes(baseLayout(), 6900, 15, 4);
  loadBase(mainBytes, "sub.q8", secondBytes);
  for (int n = 1; n <= 3; ++n) {
    const auto war = static_cast<std::uint8_t>(n);
    editWar(1, 2, war);
    editWar(2, 3, war);
    EXPECT_EQ(answer("y"), rowOf(saveTexts().saved));
    EXPECT_EQ(readFileBytes(kBaseDataFileName),
              withByte(mainBytes, warOffset(baseLayout(), 2), war));
    EXPECT_EQ(readFileBytes("sub.q8"), withByte(secondBytes, warOffset(baseLayout(), 3), war));
    EXPECT_EQ(readFileBytes("kvdata.bak"), mainBytes);
    EXPECT_EQ(readFileBytes("sub.bak"), secondBytes);
  }
  const std::string thirdSave = readFileBytes(kBaseDataFileName);
  loadBase(thirdSave);
  editWar(1, 2, 4);
  answer("y");
  EXPECT_EQ(readFileBytes("kvdata.bak"), thirdSave);
}

// Leftovers of an interrupted save and an older backup are replaced; a
// planted link is removed, never followed.
TEST_F(Saving, LeftoversAndAnOlderBackupAreReplaced) {
  const std::string bytes = dataFileBytes(baseLayout(), 6900, 20, 3);
  enum Leftover { kFiles, kReadOnlyFiles, kLinks };
  for (Leftover leftover : {kFiles, kReadOnlyFiles, kLinks}) {
    loadBase(bytes);
    writeFileBytes("outside", "must stay");
    writeFileBytes("kvdata.bak", "older backup");
    for (const char* name : {kTempFileName, kTempBackupName}) {
      if (leftover == kLinks) {
        std::filesystem::create_symlink("outside", name);
      } else {
        writeFileBytes(name, "stale");
        if (leftover == kReadOnlyFiles)
          std::filesystem::permissions(name, std::filesystem::perms(0444));
      }
    }
    editWar(1, 3, 7);
    EXPECT_EQ(answer("y"), rowOf(saveTexts().saved)) << leftover;
    EXPECT_EQ(readFileBytes("outside"), "must stay");
    EXPECT_EQ(readFileBytes("kvdata.bak"), bytes);
    EXPECT_EQ(readFileBytes(kBaseDataFileName), withByte(bytes, warOffset(baseLayout(), 3), 7));
    EXPECT_FALSE(fileExists(kTempFileName));
    EXPECT_FALSE(fileExists(kTempBackupName));
  }
}

TEST_F(Saving, SideOneGoesToTheMainFileAndSideTwoToTheSecondWhicheverIsShown) {
  const std::string mainBytes = dataFileBytes(baseLayout(), 6900, 20, 4);
  const std::string secondBytes = dataFileBytes(baseLayout(), 6950, 12, 5);
  loadBase(mainBytes, "sub.q8", secondBytes);
  rosterState.currentSide = 2;
  editWar(1, 1, 11);
  editWar(2, 1, 22);
  EXPECT_EQ(answer("Y"), rowOf(saveTexts().saved));
  EXPECT_EQ(readFileBytes(kBaseDataFileName), withByte(mainBytes, warOffset(baseLayout(), 1), 11));
  EXPECT_EQ(readFileBytes("sub.q8"), withByte(secondBytes, warOffset(baseLayout(), 1), 22));
  EXPECT_EQ(readFileBytes("kvdata.bak"), mainBytes);
  EXPECT_EQ(readFileBytes("sub.bak"), secondBytes);
}

// A second file in another directory keeps its place; its backup lies in
// the current directory.
TEST_F(Saving, ASecondFileInADirectoryStaysThereWithItsBackupHere) {
  std::filesystem::create_directory("games");
  const std::string secondBytes = dataFileBytes(baseLayout(), 6900, 12, 5);
  loadBase(dataFileBytes(baseLayout(), 6900, 20, 4), "games/sub.q8", secondBytes);
  editWar(2, 4, 44);
  answer("y");
  EXPECT_EQ(readFileBytes("games/sub.q8"), withByte(secondBytes, warOffset(baseLayout(), 4), 44));
  EXPECT_EQ(readFileBytes("sub.bak"), secondBytes);
}

// tmp.$$$ lies beside the file it replaces, so a second file on another
// file system is saved in its place; its backup here is a copy, as a link
// cannot cross file systems.
TEST_F(Saving, ASecondFileOnAnotherFileSystemIsSavedWithItsBackupCopiedHere) {
  const std::string elsewhereDir = "/dev/shm/rosteredit-test-" + std::to_string(getpid());
  std::filesystem::create_directory(elsewhereDir);
  const std::string elsewhere = elsewhereDir + "/sub.q8";
  const std::string secondBytes = dataFileBytes(baseLayout(), 6900, 12, 5);
  writeFileBytes(elsewhere, secondBytes);
  struct stat here {
  }, there{};
  if (stat(".", &here) != 0 || stat(elsewhere.c_str(), &there) != 0 ||
      here.st_dev == there.st_dev) {
    std::filesystem::remove_all(elsewhereDir);
    GTEST_SKIP() << "no second file system at /dev/shm";
  }
  const std::string mainBytes = dataFileBytes(baseLayout(), 6900, 20, 4);
  loadBase(mainBytes, elsewhere);
  editWar(2, 1, 9);
  EXPECT_EQ(answer("y"), rowOf(saveTexts().saved));
  EXPECT_EQ(readFileBytes(elsewhere), withByte(secondBytes, warOffset(baseLayout(), 1), 9));
  EXPECT_EQ(readFileBytes("sub.bak"), secondBytes);
  EXPECT_EQ(std::filesystem::hard_link_count("sub.bak"), 1u);
  EXPECT_FALSE(fileExists(elsewhereDir + "/" + kTempFileName));
  EXPECT_FALSE(fileExists(kTempFileName));
  EXPECT_FALSE(fileExists(kTempBackupName));
  EXPECT_FALSE(dataState.modified);
  std::filesystem::remove_all(elsewhereDir);
}

TEST_F(Saving, TheFileKeepsItsPermissionBits) {
  loadBase(dataFileBytes(baseLayout(), 6900, 20, 4));
  std::filesystem::permissions(kBaseDataFileName, std::filesystem::perms(0640));
  answer("y");
  struct stat info {};
  ASSERT_EQ(stat(kBaseDataFileName, &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// The uninterpreted bytes come from the file as it is when saving: what
// the game wrote meanwhile survives.
TEST_F(Saving, UninterpretedBytesAreTakenFromTheFileAtSaveTime) {
  const std::string bytes = dataFileBytes(saveSlotLayout(1), 360448, 30, 8);
  loadSlot(1, bytes);
  std::string meanwhile = bytes;
  meanwhile[100] = static_cast<char>(meanwhile[100] ^ 1);                              // slot 0
  meanwhile[35996 + 17324 + 5] = static_cast<char>(meanwhile[35996 + 17324 + 5] ^ 1);  // gap
  meanwhile[360000] = static_cast<char>(meanwhile[360000] ^ 1);                        // behind
  writeFileBytes(kSaveDataFileName, meanwhile);
  answer("y");
  EXPECT_EQ(readFileBytes(kSaveDataFileName), meanwhile);
}

// The main file found in another case is the one written back.
TEST_F(Saving, TheCaseFallbackNameIsSavedBackToItself) {
  const std::string bytes = dataFileBytes(baseLayout(), 6900, 20, 4);
  writeFileBytes("KVDATA.Q8", bytes);
  dataState.recordCount = kBaseRecordCount;
  const std::string name = resolveDataFileName(kBaseDataFileName);
  EXPECT_EQ(name, "KVDATA.Q8");
  loadDataFile(name, 1);
  editWar(1, 5, 55);
  EXPECT_EQ(answer("y"), rowOf(saveTexts().saved));
  EXPECT_EQ(readFileBytes("KVDATA.Q8"), withByte(bytes, warOffset(baseLayout(), 5), 55));
  EXPECT_EQ(readFileBytes("KVDATA.bak"), bytes);
  EXPECT_FALSE(fileExists(kBaseDataFileName));
}

// Backup names that collide, end to end: after the save every earlier content is
// still somewhere: the main file's old bytes, the second file's old bytes
// and, for one file loaded twice, the first side's save.
struct EndToEndCase {
  const char* what;
  std::string secondName;
  bool secondIsMain;  // the same file as the main one
};

class Collisions : public Saving, public testing::WithParamInterface<EndToEndCase> {};

TEST_P(Collisions, LoseNoPreviousContent) {
  const EndToEndCase& c = GetParam();
  std::filesystem::create_directory("old");
  const std::string mainBytes = dataFileBytes(baseLayout(), 6900, 20, 31);
  const std::string secondBytes =
      c.secondIsMain ? mainBytes : dataFileBytes(baseLayout(), 6900, 10, 32);
  writeFileBytes("kvdata.bak", "an older backup");
  loadBase(mainBytes, c.secondName, c.secondIsMain ? "" : secondBytes);
  editWar(1, 1, 1);
  editWar(2, 1, 2);
  ASSERT_EQ(answer("y"), rowOf(saveTexts().saved));
  const std::vector<std::string> backups = chooseBackupNames({kBaseDataFileName, c.secondName});
  const std::string sideOne = withByte(mainBytes, warOffset(baseLayout(), 1), 1);
  if (c.secondIsMain) {
    EXPECT_EQ(readFileBytes(kBaseDataFileName), withByte(mainBytes, warOffset(baseLayout(), 1), 2));
    EXPECT_EQ(readFileBytes(backups[0]), mainBytes);
    EXPECT_EQ(readFileBytes(backups[1]), sideOne);
  } else {
    EXPECT_EQ(readFileBytes(kBaseDataFileName), sideOne);
    EXPECT_EQ(readFileBytes(c.secondName), withByte(secondBytes, warOffset(baseLayout(), 1), 2));
    EXPECT_EQ(readFileBytes(backups[0]), mainBytes);
    EXPECT_EQ(readFileBytes(backups[1]), secondBytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Collisions,
                         testing::Values(EndToEndCase{"same name part", "old/kvdata.q8", false},
                                         EndToEndCase{"same file", "kvdata.q8", true},
                                         EndToEndCase{"same file otherwise", "./kvdata.q8", true},
                                         EndToEndCase{"backup is itself", "sub.bak", false},
                                         EndToEndCase{"backup is the other", "kvdata.bak", false}),
                         [](const auto& testInfo) {
                           return "case" + std::to_string(testInfo.index);
                         });

// Failures found before anything is written: the message says why, the
// edits and modified stay, every file as it was, and a later save works.
TEST_F(Saving, AFileThatShrankOrVanishedIsAFailureWithAMessage) {
  const std::string bytes = dataFileBytes(baseLayout(), 6900, 20, 4);
  struct Case {
    SaveFailure failure;
    void (*meanwhile)();
  };
  const Case cases[] = {
      {SaveFailure::TooShort, [] { writeFileBytes(kBaseDataFileName, patternBytes(6000, 2)); }},
      {SaveFailure::Missing, [] { std::filesystem::remove(kBaseDataFileName); }},
  };
  for (const Case& c : cases) {
    loadBase(bytes);
    writeFileBytes("kvdata.bak", "older");
    editWar(1, 6, 66);
    c.meanwhile();
    const std::string before =
        fileExists(kBaseDataFileName) ? readFileBytes(kBaseDataFileName) : "";
    EXPECT_EQ(answer("y"), rowOf(saveFailureText(c.failure)));
    EXPECT_TRUE(dataState.modified);
    EXPECT_EQ(dataState.records[6][1].war, 66);
    EXPECT_EQ(readFileBytes("kvdata.bak"), "older");
    if (!before.empty()) {
      EXPECT_EQ(readFileBytes(kBaseDataFileName), before);
    }
    EXPECT_FALSE(fileExists(kTempFileName));
    // The user puts the file back and saves again.
    writeFileBytes(kBaseDataFileName, bytes);
    EXPECT_EQ(answer("y"), rowOf(saveTexts().saved));
    EXPECT_EQ(readFileBytes(kBaseDataFileName), withByte(bytes, warOffset(baseLayout(), 6), 66));
  }
}

TEST(SaveFailureTexts, FitInFrontOfThePageIndicator) {
  for (SaveFailure failure : {SaveFailure::DiskFull, SaveFailure::NotWritable, SaveFailure::Missing,
                              SaveFailure::OtherFileSystem, SaveFailure::TooShort,
                              SaveFailure::ImageChanged, SaveFailure::Other}) {
    const std::string& text = saveFailureText(failure);
    EXPECT_LE(text.size(), 69u);
    EXPECT_EQ(text.substr(0, 22), toSjis("セーブできませんでした"));
  }
  EXPECT_EQ(saveFailureText(SaveFailure::ImageChanged),
            toSjis("セーブできませんでした（イメージが変更されています）"));
}

}  // namespace
