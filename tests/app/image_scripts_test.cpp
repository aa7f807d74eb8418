// The runs for scripts on a disk image, each beside the same run on plain
// copies of the files: --set saves into the image what it saves into the
// plain files and nothing else; a dry run, and the import of the image's
// own dump, write nothing at all; --diff compares with a plain file or a
// file inside an image, and two slots of the image's save file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/diff_mode.h"
#include "app/dump_mode.h"
#include "app/game_image.h"
#include "app/import_mode.h"
#include "data/layout.h"
#include "support/data_files.h"
#include "support/session.h"
#include "support/temp_dir.h"

namespace {

struct ScriptRun {
  int exitCode;
  std::string out;
  std::string err;
};

ScriptRun importRun(const std::vector<std::string>& arguments) {
  std::istringstream in;
  std::ostringstream out, err;
  const int code = runImport(arguments, in, out, err);
  return {code, out.str(), err.str()};
}

ScriptRun diffRun(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int code = runDiff(arguments, out, err);
  return {code, out.str(), err.str()};
}

std::string dumped(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  EXPECT_EQ(runDump(arguments, out, err), 0) << err.str();
  return out.str();
}

// Every file of the current directory with its bytes.
std::map<std::string, std::string> filesHere() {
  std::map<std::string, std::string> all;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    all[entry.path().filename().string()] = readFileBytes(entry.path().string());
  return all;
}

std::vector<std::string> plus(std::vector<std::string> arguments, const std::string& more) {
  arguments.push_back(more);
  return arguments;
}

// What a run gives on kvdata.q8 and sub.q8 as plain files, in a directory
// of their own; the files afterwards.
struct PlainRun {
  ScriptRun run;
  std::string base;
  std::string sub;
};
template <typename Run>
PlainRun onPlainFiles(Run run) {
  const TempDir plain;
  writeFileBytes("kvdata.q8", gameBaseFile());
  writeFileBytes("sub.q8", gameSubFile());
  const ScriptRun result = run();
  return {result, readFileBytes("kvdata.q8"), readFileBytes("sub.q8")};
}

TEST_F(InAnImage, SetSavesIntoTheImageWhatItSavesIntoThePlainFiles) {
  const std::vector<std::string> sets = {"--set=1.war=123", "--set=2:3.nameKanji=趙雲", "sub.q8"};
  const PlainRun plain = onPlainFiles([&] { return importRun(sets); });
  ASSERT_EQ(plain.run.exitCode, 0) << plain.run.err;
  ASSERT_NE(plain.base, gameBaseFile());
  ASSERT_NE(plain.sub, gameSubFile());
  const std::string plainSaved = "; saved kvdata.q8 and sub.q8\n";
  ASSERT_EQ(plain.run.out.substr(plain.run.out.size() - plainSaved.size()), plainSaved);

  const std::vector<ImageFile> places = findImageFiles("game.hdi", {"kvdata.q8", "sub.q8"}, {});
  const ScriptRun run = importRun(plus(sets, "--image=game.hdi"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The same change lines; the files named as the messages name them.
  EXPECT_EQ(run.out, plain.run.out.substr(0, plain.run.out.size() - plainSaved.size()) +
                         "; saved game.hdi:GAME/KVDATA.Q8 and game.hdi:GAME/SUB.Q8\n");
  const std::string saved = readFileBytes("game.hdi");
  const std::string inside = volumeInside(wrapped, saved, 0, volume->size());
  EXPECT_TRUE(fileFromVolume(inside, "GAME/KVDATA.Q8") == plain.base);
  EXPECT_TRUE(fileFromVolume(inside, "GAME/SUB.Q8") == plain.sub);
  expectSameOutside(places, wrapped.bytes, saved);
  // The image as loaded is its one backup, and nothing else was made.
  EXPECT_TRUE(readFileBytes("game.bak") == wrapped.bytes);
  EXPECT_EQ(filesHere().size(), 2u);
}

struct UnwrittenCase {
  const char* name;
  // The dump of the image written to this file and imported; none when empty.
  std::string dumpFile;
  std::vector<std::string> arguments;  // --image=game.hdi follows
  std::string lastLine;
};

void PrintTo(const UnwrittenCase& c, std::ostream* out) { *out << c.name; }

class NothingWritten : public InAnImage, public testing::WithParamInterface<UnwrittenCase> {};

// The image stays as it was byte for byte and gets no backup.
TEST_P(NothingWritten, LeavesTheImageAsItWas) {
  const UnwrittenCase& c = GetParam();
  std::vector<std::string> arguments = plus(c.arguments, "--image=game.hdi");
  if (!c.dumpFile.empty()) {
    const std::string format = c.dumpFile.substr(c.dumpFile.rfind('.') + 1);
    writeFileBytes(c.dumpFile, dumped({"--dump=" + format, "--image=game.hdi", "sub.q8"}));
    arguments.push_back("--import=" + c.dumpFile);
  }
  const std::map<std::string, std::string> before = filesHere();
  const ScriptRun run = importRun(arguments);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1), c.lastLine);
  EXPECT_TRUE(filesHere() == before);
  EXPECT_TRUE(before.at("game.hdi") == wrapped.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NothingWritten,
    testing::Values(
        UnwrittenCase{"DryRun",
                      "",
                      {"--set=1.war=123", "--set=2:3.war=7", "sub.q8", "--dry-run"},
                      "dry run: records 2 changed, 0 appended, 0 deleted; nothing was written\n"},
        UnwrittenCase{
            "OwnJsonDump", "roster.json", {"sub.q8"}, "no changes; nothing was written\n"},
        UnwrittenCase{"OwnCsvDump", "roster.csv", {"sub.q8"}, "no changes; nothing was written\n"}),
    [](const auto& param) { return std::string(param.param.name); });

// The lines of a plain run, then the same with the file in an image.
TEST_F(InAnImage, DiffComparesWithAPlainFileOrAFileInAnImage) {
  const PlainRun baseAgainstSub = onPlainFiles([] { return diffRun({"--diff=sub.q8"}); });
  ASSERT_EQ(baseAgainstSub.run.exitCode, kDifferentExitCode) << baseAgainstSub.run.err;
  const PlainRun subAgainstBase = onPlainFiles([] {
    writeFileBytes("kvdata.q8", gameSubFile());
    writeFileBytes("other.q8", gameBaseFile());
    return diffRun({"--diff=other.q8"});
  });
  ASSERT_EQ(subAgainstBase.run.exitCode, kDifferentExitCode) << subAgainstBase.run.err;

  writeFileBytes("sub.q8", gameSubFile());
  // A plain name is a file of this directory, --image or not.
  EXPECT_EQ(diffRun({"--image=game.hdi", "--diff=sub.q8"}).out, baseAgainstSub.run.out);
  EXPECT_EQ(diffRun({"--image=game.hdi", "--diff=game.hdi:GAME/SUB.Q8"}).out,
            baseAgainstSub.run.out);
  EXPECT_EQ(diffRun({"--image=game.hdi", "--diff=game.hdi:game/kvdata.q8"}).exitCode,
            kSameExitCode);
  writeFileBytes("kvdata.q8", gameSubFile());
  EXPECT_EQ(diffRun({"--diff=game.hdi:GAME/KVDATA.Q8"}).out, subAgainstBase.run.out);
}

TEST_F(InAnImage, AFileToCompareThatIsMissingIsToldWhereItWasLookedFor) {
  const struct {
    const char* diff;
    std::string err;
    int exitCode;
  } cases[] = {
      {"--diff=sub.q8",
       "sub.q8: the file is missing.\nRuntime error 103 at 0002:0002.\r\n"
       "rosteredit: --diff=FILE is a file outside the image; for one inside it, write "
       "--diff=game.hdi:GAME/sub.q8\n",
       103},
      // A directory in the name already counts from the image's root.
      {"--diff=GAME/SUB.Q8",
       "GAME/SUB.Q8: the file is missing.\nRuntime error 103 at 0002:0002.\r\n"
       "rosteredit: --diff=FILE is a file outside the image; for one inside it, write "
       "--diff=game.hdi:GAME/SUB.Q8\n",
       103},
      {"--diff=game.hdi:GAME/NOSUCH.Q8",
       "game.hdi: no GAME/NOSUCH.Q8 in partition 1.\n"
       "Runtime error 002 at 0002:0002.\r\n",
       2},
  };
  for (const auto& c : cases) {
    const ScriptRun run = diffRun({"--image=game.hdi", c.diff});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.diff;
    EXPECT_EQ(run.err, c.err) << c.diff;
    EXPECT_EQ(run.out, "") << c.diff;
  }
}

// With no savedata.q8 beside the image, both slots come from the image's.
TEST(ImageSlots, DiffSlotComparesTwoSlotsOfTheImagesSaveFile) {
  REQUIRE_IMAGE_TOOLS();
  CharacterRecord record = makeRecord("孫権");
  std::string save(saveSlotLayout(kSaveSlots - 1).end, '\0');
  save = withRecords(save, saveSlotLayout(1), {record});
  record.charm = 50;
  save = withRecords(save, saveSlotLayout(2), {record});
  std::string plain;
  {
    const TempDir plainDir;
    writeFileBytes("savedata.q8", save);
    const ScriptRun run = diffRun({"-s1", "--diff-slot=2"});
    ASSERT_EQ(run.exitCode, kDifferentExitCode) << run.err;
    plain = run.out;
  }
  VolumeRecipe recipe;
  recipe.files = {{"GAME/SAVEDATA.Q8", save}};
  const std::string& volume = fatVolume(recipe);
  const TempDir dir;
  writeFileBytes("save.img", volume);
  const ScriptRun run = diffRun({"--image=save.img", "-s1", "--diff-slot=2"});
  EXPECT_EQ(run.exitCode, kDifferentExitCode) << run.err;
  EXPECT_EQ(run.out, plain);
}

}  // namespace
