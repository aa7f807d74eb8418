// The --diff run: the fields in which another file or another slot differs,
// one line each, and the exit codes of diff(1).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/diff_mode.h"
#include "app/options.h"
#include "data/layout.h"
#include "data/record.h"
#include "support/data_files.h"
#include "support/session.h"
#include "support/temp_dir.h"

namespace {

// Drives runDiff in-process on small data files and checks its exit code, output and error text.
// DiffTest::SetUp writes a base file, a second one that differs from it in known fields, and a
// save file with filled slots; each test then calls diff(), which collects both streams and the
// code in a DiffRun. The expected lines depend on the values SetUp writes, so changing a record
// there means changing the texts below. Of the two parameterized suites on the same fixture, one
// replaces both base files for each case, the other varies only the arguments.
struct DiffRun {
  int exitCode;
  std::string out;
  std::string err;
};

DiffRun diff(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int code = runDiff(arguments, out, err);
  return {code, out.str(), err.str()};
}

// Lays the records over a file of zero bytes, so entries after the given ones have a first name
// byte of 0 and count as empty. With two records, entry 3 is the first empty one.
std::string baseFile(const std::vector<CharacterRecord>& records) {
  return withRecords(std::string(kBaseFileEnd, '\0'), baseLayout(), records);
}

// A record whose first name byte is 0 is empty, whatever else it holds: a
// deleted entry's values left over.
CharacterRecord leftOver(int war) {
  CharacterRecord record = makeRecord("関羽", "かんう");
  // Only the first name byte is cleared: the rest of the name, the kana and war stay, so a
  // comparison that looked past the empty flag would print extra lines.
  record.nameKanji[0] = 0;
  record.war = static_cast<std::uint8_t>(war);
  return record;
}

class DiffTest : public testing::Test {
 protected:
  void SetUp() override {
    CharacterRecord first = makeRecord("武将");
    first.war = 80;
    writeFileBytes("kvdata.q8", baseFile({first, makeRecord("関羽")}));
    // The same record is changed after the first file is written, so the two files differ in just
    // these fields of entry 1, and in the third record that only other.q8 has.
    first.war = 81;
    first.formations = 0x0003;
    writeFileBytes("other.q8", baseFile({first, makeRecord("関羽"), makeRecord("張飛")}));
    CharacterRecord plain = makeRecord("孫権");
    // Sized to the end of the last slot, so that any slot can be loaded from it; slots not filled
    // below stay zero.
    std::string save(saveSlotLayout(kSaveSlots - 1).end, '\0');
    save = withRecords(save, saveSlotLayout(3), {plain});
    // Changed only after slot 3 is written: slot 3 keeps charm 0, while slots 4 and 5 both get 50
    // and are equal.
    plain.charm = 50;
    save = withRecords(save, saveSlotLayout(4), {plain});
    save = withRecords(save, saveSlotLayout(5), {plain});
    writeFileBytes("savedata.q8", save);
  }

  TempDir dir;
};

TEST_F(DiffTest, ListsEveryFieldThatDiffers) {
  // The arrow runs from the loaded file to the one given to --diff, so swapping the files swaps
  // the values as well as the side number.
  const struct {
    std::vector<std::string> arguments;
    const char* out;
  } cases[] = {
      {{"--diff=other.q8"},
       "side 1 #1 武力 (war): 80 \u2192 81\n"
       "side 1 #1 陣形 (formationBits): 0 \u2192 3 無陣 錐行\n"
       "side 1 #3 empty: true \u2192 false\n"},
      // With a second file named, it is the one compared: side 2's lines.
      {{"other.q8", "--diff=kvdata.q8"},
       "side 2 #1 武力 (war): 81 \u2192 80\n"
       "side 2 #1 陣形 (formationBits): 3 無陣 錐行 \u2192 0\n"
       "side 2 #3 empty: false \u2192 true\n"},
  };
  for (const auto& c : cases) {
    const DiffRun run = diff(c.arguments);
    EXPECT_EQ(run.exitCode, kDifferentExitCode) << c.arguments[0];
    EXPECT_EQ(run.err, "") << c.arguments[0];
    EXPECT_EQ(run.out, c.out) << c.arguments[0];
  }
  EXPECT_EQ(diff({"other.q8", "--diff=other.q8"}).exitCode, kSameExitCode);
}

// One pair of base files with the exact output their comparison must give; label names the case in
// the test's name and in failure messages.
struct EmptyCase {
  const char* label;
  std::vector<CharacterRecord> loaded;
  std::vector<CharacterRecord> other;
  int exitCode;
  std::string out;
};

void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.label; }

class DiffOfEmpty : public DiffTest, public testing::WithParamInterface<EmptyCase> {};

// An entry in use on one side and empty on the other differs in that alone:
// an empty record has no fields, as in the dump, so what its bytes still
// hold is never a difference.
TEST_P(DiffOfEmpty, ShowsOnlyWhetherTheEntryIsInUse) {
  // SetUp has already written both files; they are overwritten here, so that each case compares
  // only its own records.
  writeFileBytes("kvdata.q8", baseFile(GetParam().loaded));
  writeFileBytes("other.q8", baseFile(GetParam().other));
  const DiffRun run = diff({"--diff=other.q8"});
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  EXPECT_EQ(run.out, GetParam().out);
}

// In "deleted" the two second records also differ in name bytes, yet one line is expected; in
// "bothEmpty" war 70 against 90 gives none. The last argument builds test names from the labels,
// which GoogleTest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiffOfEmpty,
    testing::Values(EmptyCase{"deleted",
                              {makeRecord("武将"), makeRecord("関羽", "かんう")},
                              {makeRecord("武将"), leftOver(0)},
                              kDifferentExitCode,
                              "side 1 #2 empty: false \u2192 true\n"},
                    EmptyCase{"added",
                              {makeRecord("武将"), leftOver(70)},
                              {makeRecord("武将"), makeRecord("張飛")},
                              kDifferentExitCode,
                              "side 1 #2 empty: true \u2192 false\n"},
                    // Record 3 follows an empty record: not in use either.
                    EmptyCase{"bothEmpty",
                              {makeRecord("武将"), leftOver(70)},
                              {makeRecord("武将"), leftOver(90), makeRecord("張飛")},
                              kSameExitCode,
                              ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST_F(DiffTest, ComparesTwoSlots) {
  const DiffRun run = diff({"-s3", "--diff-slot=4"});
  EXPECT_EQ(run.exitCode, kDifferentExitCode);
  EXPECT_EQ(run.out, "side 1 #1 魅力 (charm): 0 \u2192 50\n");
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
  // One byte less than a base file needs, 6899 of 6900, the largest size that must still be
  // refused.
  writeFileBytes("short.q8", std::string(kBaseFileEnd - 1, '\0'));
  const DiffRun run = diff({"--diff=short.q8"});
  EXPECT_EQ(run.exitCode, 100);
  EXPECT_NE(run.err.find("short.q8: the file is too short (6899 bytes, 6900 needed)."),
            std::string::npos)
      << run.err;
  EXPECT_EQ(diff({"--diff=missing.q8"}).exitCode, 103);
}

// err leaves out the program name and the line end, which the test adds before it compares the
// whole error text.
struct UsageCase {
  std::vector<std::string> arguments;
  std::string err;
};

class DiffUsage : public DiffTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(DiffUsage, IsAUsageError) {
  const DiffRun run = diff(GetParam().arguments);
  EXPECT_EQ(run.exitCode, kUsageExitCode);
  EXPECT_EQ(run.err, "rosteredit: " + GetParam().err + "\n");
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Options, DiffUsage,
    testing::Values(UsageCase{{"--diff-slot=4"}, "--diff-slot goes with a slot option (-sN)"},
                    UsageCase{{"-s3", "--diff-slot=10"},
                              "--diff-slot=10: the value must be one of 0|1|2|3|4|5|6|7|8|9"},
                    UsageCase{{"-s3", "--diff-slot=4", "--diff=other.q8"},
                              "--diff-slot cannot be used with --diff"},
                    UsageCase{{"--diff="}, "--diff needs a value (--diff=FILE)"}));

}  // namespace
