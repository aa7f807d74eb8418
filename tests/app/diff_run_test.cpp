// The --diff run: the fields in which another file or another slot differs,
// one line each, and the exit codes of diff(1).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/diff_mode.h"
#include "app/options.h"
#include "console/sjis.h"
#include "data/layout.h"
#include "data/record.h"
#include "support/data_files.h"
#include "support/session.h"
#include "support/temp_dir.h"

namespace {

struct DiffRun {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs the mode in process with string streams, so that a test can check the exit code and both
// outputs together.
DiffRun diff(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int code = runDiff(arguments, out, err);
  return {code, out.str(), err.str()};
}

// The zero bytes behind the given records make up the rest of the file, so every record not given
// reads as empty.
std::string baseFile(const std::vector<CharacterRecord>& records) {
  return withRecords(std::string(kBaseFileEnd, '\0'), baseLayout(), records);
}

// An all-zero record with only a name: beside an empty record it differs in
// the name alone.
CharacterRecord namedOnly(const char* nameUtf8) {
  // The braces zero every field. The name is then copied without a length check, so its Shift-JIS
  // bytes must fit nameKanji.
  CharacterRecord record{};
  const std::string name = toSjis(nameUtf8);
  std::copy(name.begin(), name.end(), record.nameKanji);
  return record;
}

class DiffTest : public testing::Test {
 protected:
  void SetUp() override {
    CharacterRecord first = makeRecord("武将");
    first.war = 80;
    writeFileBytes("kvdata.q8", baseFile({first, makeRecord("関羽")}));
    // Changed only after kvdata.q8 was written, so other.q8 differs in war, in the formations and
    // by a third record, while 関羽 stays equal.
    first.war = 81;
    first.formations = 0x0003;
    writeFileBytes("other.q8", baseFile({first, makeRecord("関羽"), namedOnly("張飛")}));
    CharacterRecord plain = makeRecord("孫権");
    // Long enough for the last slot, so every slot can be loaded; those without records are all
    // zero.
    std::string save(saveSlotLayout(kSaveSlots - 1).end, '\0');
    save = withRecords(save, saveSlotLayout(3), {plain});
    // Slot 3 keeps the old charm while slots 4 and 5 both get 50: 3 against 4 gives one line, 4
    // against 5 none.
    plain.charm = 50;
    save = withRecords(save, saveSlotLayout(4), {plain});
    save = withRecords(save, saveSlotLayout(5), {plain});
    writeFileBytes("savedata.q8", save);
  }

  TempDir dir;
};

TEST_F(DiffTest, ListsEveryFieldThatDiffers) {
  const DiffRun run = diff({"--diff=other.q8"});
  EXPECT_EQ(run.exitCode, kDifferentExitCode);
  EXPECT_EQ(run.err, "");
  // Formation bits 0x0003 are printed as the number 3 and then as the names of bits 0 and 1.
  // Record 2 is equal and gives no line; record 3 is empty on the left, so its empty flag differs
  // as well as its name.
  EXPECT_EQ(run.out,
            "side 1 #1 武力 (war): 80 \u2192 81\n"
            "side 1 #1 陣形 (formationBits): 0 \u2192 3 無陣 錐行\n"
            "side 1 #3 empty: true \u2192 false\n"
            "side 1 #3 名前(漢) (nameKanji): \"\" \u2192 \"張飛\"\n");
}

TEST_F(DiffTest, ComparesTwoSlots) {
  const DiffRun run = diff({"-s3", "--diff-slot=4"});
  EXPECT_EQ(run.exitCode, kDifferentExitCode);
  EXPECT_EQ(run.out, "side 1 #1 魅力 (charm): 0 \u2192 50\n");
  // The slash form of the slot option is accepted here just as the dash form is.
  EXPECT_EQ(diff({"/s4", "--diff-slot=5"}).out, "");
}

TEST_F(DiffTest, EqualFilesGiveNothingAndZero) {
  writeFileBytes("same.q8", readFileBytes("kvdata.q8"));
  const DiffRun run = diff({"--diff=same.q8"});
  EXPECT_EQ(run.exitCode, kSameExitCode);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(diff({"-s4", "--diff-slot=5"}).exitCode, kSameExitCode);
}

TEST_F(DiffTest, AFileThatDoesNotLoadIsReportedAsTheEditorReportsIt) {
  // One byte less than the layout needs, the nearest size that must fail: 6899 of 6900.
  writeFileBytes("short.q8", std::string(kBaseFileEnd - 1, '\0'));
  const DiffRun run = diff({"--diff=short.q8"});
  EXPECT_EQ(run.exitCode, 100);
  EXPECT_NE(run.err.find("short.q8: the file is too short (6899 bytes, 6900 needed)."),
            std::string::npos)
      << run.err;
  EXPECT_EQ(diff({"--diff=missing.q8"}).exitCode, 103);
}

// err is the message alone; the test adds the program name in front and the line end.
struct UsageCase {
  std::vector<std::string> arguments;
  std::string err;
};

// Derived from DiffTest so that the data files exist, and a refusal is due to the arguments and
// not to a missing file.
class DiffUsage : public DiffTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(DiffUsage, IsAUsageError) {
  const DiffRun run = diff(GetParam().arguments);
  EXPECT_EQ(run.exitCode, kUsageExitCode);
  EXPECT_EQ(run.err, "rosteredit: " + GetParam().err + "\n");
  EXPECT_EQ(run.out, "");
}

// Where a case needs a slot or a file to get as far as its own error, it names a valid one: -s3
// beside --diff-slot=10 leaves just the value 10 to complain about.
INSTANTIATE_TEST_SUITE_P(
    Options, DiffUsage,
    testing::Values(UsageCase{{"--diff-slot=4"}, "--diff-slot goes with a slot option (-sN)"},
                    UsageCase{{"-s3", "--diff-slot=10"},
                              "--diff-slot=10: the value must be one of 0|1|2|3|4|5|6|7|8|9"},
                    UsageCase{{"-s3", "--diff-slot=4", "--diff=other.q8"},
                              "--diff-slot cannot be used with --diff"},
                    UsageCase{{"--diff=other.q8", "kvdata.q8"},
                              "--diff compares the main file; name no second file with it"},
                    UsageCase{{"--diff="}, "--diff needs a value (--diff=FILE)"}));

}  // namespace
