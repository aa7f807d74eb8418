// Start-up on small data files: which file and slot each command line
// loads into which side, textToInt on the slot character, and the end of a
// run with the whole screen cleared.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/memory_backend.h"
#include "console/sjis.h"
#include "data/data_state.h"
#include "data/layout.h"
#include "data/record.h"
#include "support/keys.h"
#include "support/temp_dir.h"

namespace {

// One kanji per save slot, so that the loaded slot shows in record 1.
const char* const kSlotNames[kSaveSlots] = {"甲", "乙", "丙", "丁", "戊",
                                            "己", "庚", "辛", "壬", "癸"};

// The file bytes with the name written into record 1.
std::string withFirstName(std::string bytes, const FileLayout& layout, const char* nameUtf8) {
  const std::string name = toSjis(nameUtf8);
  bytes.replace(layout.sectionB, name.size(), name);
  return bytes;
}

class StartUp : public testing::Test {
 protected:
  void SetUp() override {
    writeFileBytes("kvdata.q8", withFirstName(std::string(kBaseFileEnd, '\0'), baseLayout(), "基"));
    writeFileBytes("b.q8", withFirstName(std::string(kBaseFileEnd, '\0'), baseLayout(), "副"));
    std::string save(saveSlotLayout(kSaveSlots - 1).end, '\0');
    for (int slot = 0; slot < kSaveSlots; ++slot)
      save = withFirstName(save, saveSlotLayout(slot), kSlotNames[slot]);
    writeFileBytes("savedata.q8", save);
  }

  // Runs the editor on the arguments and leaves it at once with ESC.
  int runAndLeave(const std::vector<std::string>& arguments) {
    keys.type(keyBytes(kKeyEsc));
    std::string report;
    const int code = runEditor(arguments, keys, report);
    EXPECT_EQ(report, "");
    return code;
  }

  TempDir dir;
  MemoryBackend keys;
};

// The name bytes of record 1 of a side, up to the first 0 byte; empty for
// a side left unloaded.
std::string firstName(int side) {
  const auto* name = reinterpret_cast<const char*>(dataState.records[1][side].nameKanji);
  return std::string(name, strnlen(name, kNameKanjiSize));
}

struct CommandLineCase {
  std::vector<std::string> arguments;
  bool saveMode;
  int saveSlot;  // read only in save mode
  bool hasSecondFile;
};

void PrintTo(const CommandLineCase& c, std::ostream* os) {
  *os << "[";
  for (const std::string& argument : c.arguments) *os << ' ' << argument;
  *os << " ]";
}

class CommandLine : public StartUp, public testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLine, LoadsTheChosenFilesIntoTheirSides) {
  const CommandLineCase& c = GetParam();
  ASSERT_EQ(runAndLeave(c.arguments), 0);
  EXPECT_EQ(dataState.saveMode, c.saveMode);
  EXPECT_EQ(dataState.hasSecondFile, c.hasSecondFile);
  EXPECT_EQ(dataState.recordCount, c.saveMode ? kSaveRecordCount : kBaseRecordCount);
  // The save prompt names the main file again; start-up leaves it empty.
  EXPECT_EQ(dataState.mainFileName, "");
  if (c.saveMode) {
    EXPECT_EQ(dataState.saveSlot, c.saveSlot);
  }
  EXPECT_EQ(firstName(1), toSjis(c.saveMode ? kSlotNames[c.saveSlot] : "基"));
  EXPECT_EQ(firstName(2), c.hasSecondFile ? toSjis("副") : "");
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLine,
                         testing::Values(CommandLineCase{{}, false, 0, false},
                                         CommandLineCase{{"-s3"}, true, 3, false},
                                         CommandLineCase{{"/S3"}, true, 3, false},
                                         CommandLineCase{{"-s"}, true, 0, false},
                                         CommandLineCase{{"-sx"}, true, 0, false},
                                         CommandLineCase{{"-s-"}, true, 0, false},
                                         CommandLineCase{{"-s12"}, true, 1, false},
                                         CommandLineCase{{"-s3", "-s7"}, true, 7, false},
                                         CommandLineCase{{"-S9"}, true, 9, false},
                                         CommandLineCase{{"-x", "/x", "-", "/"}, false, 0, false},
                                         CommandLineCase{{"a.q8", "b.q8"}, false, 0, true},
                                         CommandLineCase{{"-s2", "b.q8"}, true, 2, false},
                                         CommandLineCase{{"b.q8", "-s2"}, true, 2, false},
                                         // A lone slot option takes a one-digit argument after it.
                                         CommandLineCase{{"-s", "3"}, true, 3, false},
                                         CommandLineCase{{"/S", "8"}, true, 8, false},
                                         CommandLineCase{{"-s", "12"}, true, 0, false},
                                         CommandLineCase{{"-s", "b.q8"}, true, 0, false},
                                         CommandLineCase{{"-s4", "5"}, true, 4, false},
                                         CommandLineCase{{"3", "-s"}, true, 0, false}));

// "/" starts an option and every absolute path: a second "/" makes it a path.
TEST_F(StartUp, AnAbsolutePathNamesTheSecondFile) {
  ASSERT_EQ(dir.path().front(), '/');
  ASSERT_EQ(runAndLeave({dir.file("b.q8")}), 0);
  EXPECT_TRUE(dataState.hasSecondFile);
  EXPECT_EQ(firstName(2), toSjis("副"));
}

TEST_F(StartUp, AMainFileCopiedInUpperCaseIsLoaded) {
  std::rename("kvdata.q8", "KVDATA.Q8");
  ASSERT_EQ(runAndLeave({}), 0);
  EXPECT_EQ(firstName(1), toSjis("基"));
}

TEST_F(StartUp, LeavingEndsWithTheWholeScreenClearedAndTheCursorAtTheTopLeft) {
  ASSERT_EQ(runAndLeave({"b.q8"}), 0);
  const VirtualScreen& screen = consoleScreen();
  EXPECT_EQ(screen.windowLeft, 1);
  EXPECT_EQ(screen.windowTop, 1);
  EXPECT_EQ(screen.windowRight, kScreenColumns);
  EXPECT_EQ(screen.windowBottom, kScreenRows);
  for (int row = 1; row <= kScreenRows; ++row)
    EXPECT_EQ(screen.rowBytes(row), std::string(kScreenColumns, ' ')) << "row " << row;
  EXPECT_EQ(screen.cursorColumn, 1);
  EXPECT_EQ(screen.cursorLine, 1);
  // The old console's escape sequence that hides the function-key row.
  EXPECT_EQ(keys.fastOutput(), "\x1b[>1h");
}

struct TextToIntCase {
  const char* text;
  int value;
};

class TextToInt : public testing::TestWithParam<TextToIntCase> {};

TEST_P(TextToInt, Value) { EXPECT_EQ(textToInt(GetParam().text), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(Texts, TextToInt,
                         testing::Values(TextToIntCase{"0", 0}, TextToIntCase{"7", 7},
                                         TextToIntCase{"9", 9}, TextToIntCase{"x", 0},
                                         TextToIntCase{"-", 0}, TextToIntCase{"+", 0},
                                         TextToIntCase{"", 0}, TextToIntCase{" 12", 12},
                                         TextToIntCase{"-12", -12}, TextToIntCase{"1x", 0},
                                         TextToIntCase{"12 ", 0}, TextToIntCase{"65537", 1}));

}  // namespace
