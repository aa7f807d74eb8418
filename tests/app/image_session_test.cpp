// Editing inside a disk image as a user does: the editor started with
// --image on an image of each container, a field edited and saved with S y.
// The file mcopy gets back out is what the same keys save into a plain copy,
// no byte of the image outside the file changes, and the image as loaded is
// the backup. Then a second file of the same image, --dump, --image-dir and
// --image-partition, and the load failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/dump_mode.h"
#include "app/game_image.h"
#include "app/startup.h"
#include "console/memory_backend.h"
#include "data/layout.h"
#include "storage/disk_image.h"
#include "storage/image_fixtures.h"
#include "storage/save_engine.h"
#include "support/data_files.h"
#include "support/keys.h"
#include "support/temp_dir.h"

namespace {

const std::string& kBase = gameBaseFile();
const std::string& kSub = gameSubFile();
const VolumeRecipe kFloppy512 = gameVolume(512, 12, 1440, "0xF0");
const VolumeRecipe kFloppy1024 = gameVolume(1024, 12, 1232, "0xFE");
const VolumeRecipe& kDisk512 = gameDiskVolume();
const VolumeRecipe kDisk1024 = gameVolume(1024, 16, 8192, "0xF8");

struct EditorRun {
  int exitCode;
  std::string report;
  std::size_t keysLeft;
};

// The editor on the arguments and keys, in the current directory.
EditorRun runWith(const std::vector<std::string>& arguments, const std::string& keys) {
  MemoryBackend backend;
  backend.type(keys);
  std::string report;
  const int code = runEditor(arguments, backend, report);
  return {code, report, backend.keysLeft()};
}

// The war field of record 1 of the side shown set to a value it does not hold.
std::string warEdit(const std::string& file) {
  const auto war = static_cast<unsigned char>(file[sectionAOffset(baseLayout(), 1) + 12]);
  return keyBytes("E5", std::to_string(war == 123 ? 124 : 123), kKeyReturn);
}
const std::string kSaveAndLeave = keyBytes("Sy", kKeyEsc);

// What the keys save into plain copies of the files, in a directory of
// their own: kvdata.q8, and sub.q8 as the second file.
std::vector<std::string> savedPlainly(const std::vector<std::string>& arguments,
                                      const std::string& keys) {
  const TempDir plain;
  writeFileBytes("kvdata.q8", kBase);
  writeFileBytes("sub.q8", kSub);
  const EditorRun run = runWith(arguments, keys);
  EXPECT_EQ(run.exitCode, 0) << run.report;
  return {readFileBytes("kvdata.q8"), readFileBytes("sub.q8")};
}

// Where the files' bytes lie in the image file of that name, before a save.
std::vector<ImageFile> placesOf(const std::string& image, const std::vector<std::string>& names,
                                const ImageChoice& choice = {}) {
  return findImageFiles(image, names, choice);
}

class EveryContainer : public testing::TestWithParam<ContainerCase> {};

TEST_P(EveryContainer, AnEditSavesAsIntoThePlainFileAndNothingElse) {
  REQUIRE_IMAGE_TOOLS();
  const ContainerCase& c = GetParam();
  const std::string& volume = fatVolume(c.volume);
  const WrappedImage wrapped = c.wrap(volume);
  const std::string keys = warEdit(kBase) + kSaveAndLeave;
  const std::string plain = savedPlainly({}, keys)[0];
  ASSERT_NE(plain, kBase);

  const TempDir dir;
  writeFileBytes(c.fileName, wrapped.bytes);
  const std::vector<ImageFile> places = placesOf(c.fileName, {"kvdata.q8"});
  const EditorRun run = runWith({std::string("--image=") + c.fileName}, keys);
  ASSERT_EQ(run.exitCode, 0) << run.report;
  const std::string saved = readFileBytes(c.fileName);
  EXPECT_TRUE(fileFromVolume(volumeInside(wrapped, saved, 0, volume.size()), "GAME/KVDATA.Q8") ==
              plain);
  expectSameOutside(places, wrapped.bytes, saved);
  EXPECT_TRUE(readFileBytes("game.bak") == wrapped.bytes);
  EXPECT_FALSE(fileExists(kTempFileName));
  EXPECT_FALSE(fileExists(kTempBackupName));
}

std::vector<ContainerCase> containerCases() {
  const auto fdi = [](Geometry g) { return [g](const std::string& v) { return fdiImage(v, g); }; };
  const auto d88 = [](Geometry g) { return [g](const std::string& v) { return d88Image(v, g); }; };
  return {
      {"Raw512", "game.xdf", kFloppy512, rawImage},
      {"Raw1024", "game.hdm", kFloppy1024, rawImage},
      {"Fdi512", "game.fdi", kFloppy512, fdi({512, 18, 2})},
      {"Fdi1024", "game.fdi", kFloppy1024, fdi({1024, 8, 2})},
      {"Hdi512", "game.hdi", kDisk512, onHardDisk(hdiImage, {512, 17, 8})},
      {"Hdi1024", "game.hdi", kDisk1024, onHardDisk(hdiImage, {1024, 8, 8})},
      {"Nhd512", "game.nhd", kDisk512, onHardDisk(nhdImage, {512, 17, 8})},
      {"Nhd1024", "game.nhd", kDisk1024, onHardDisk(nhdImage, {1024, 8, 8})},
      {"D88Of512", "game.d88", kFloppy512, d88({512, 18, 2})},
      {"D88Of1024", "game.d88", kFloppy1024, d88({1024, 8, 2})},
  };
}

INSTANTIATE_TEST_SUITE_P(Images, EveryContainer, testing::ValuesIn(containerCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// Both files in one save of the image: one backup, the image as loaded.
TEST_F(InAnImage, ASecondFileOfTheImageIsEditedAndSavedWithTheFirst) {
  const std::string keys = warEdit(kBase) + keyBytes(kKeyTab) + warEdit(kSub) + kSaveAndLeave;
  const std::vector<std::string> plain = savedPlainly({"sub.q8"}, keys);
  ASSERT_NE(plain[1], kSub);
  const std::vector<ImageFile> places = placesOf("game.hdi", {"kvdata.q8", "sub.q8"});
  const EditorRun run = runWith({"--image=game.hdi", "sub.q8"}, keys);
  ASSERT_EQ(run.exitCode, 0) << run.report;
  const std::string saved = readFileBytes("game.hdi");
  const std::string inside = volumeInside(wrapped, saved, 0, volume->size());
  EXPECT_TRUE(fileFromVolume(inside, "GAME/KVDATA.Q8") == plain[0]);
  EXPECT_TRUE(fileFromVolume(inside, "GAME/SUB.Q8") == plain[1]);
  expectSameOutside(places, wrapped.bytes, saved);
  EXPECT_TRUE(readFileBytes("game.bak") == wrapped.bytes);
  // The image and its one backup, nothing else.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                          std::filesystem::directory_iterator()),
            2);
}

// The dump names each file IMAGE:PATH and lists what the plain files list.
TEST_F(InAnImage, TheDumpNamesTheFilesInTheImage) {
  auto dump = [](const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    EXPECT_EQ(runDump(arguments, out, err), 0) << err.str();
    return out.str();
  };
  std::string plain;
  {
    const TempDir plainDir;
    writeFileBytes("kvdata.q8", kBase);
    writeFileBytes("sub.q8", kSub);
    plain = dump({"--dump", "sub.q8"});
  }
  auto renamed = [](std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  plain = renamed(plain, "side 1: kvdata.q8,", "side 1: game.hdi:GAME/KVDATA.Q8,");
  plain = renamed(plain, "side 2: sub.q8,", "side 2: game.hdi:GAME/SUB.Q8,");
  EXPECT_EQ(dump({"--dump", "--image=game.hdi", "sub.q8"}), plain);
}

struct FailureCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string report;
  int exitCode;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class LoadFailure : public InAnImage, public testing::WithParamInterface<FailureCase> {};

// A plain line naming the image or IMAGE:PATH, then the run-time report,
// before the roster is shown: no key is read.
TEST_P(LoadFailure, EndsWithTheImagesMessageAndTheReport) {
  const FailureCase& c = GetParam();
  writeFileBytes("junk.img", std::string(4096, 'x'));
  const EditorRun run = runWith(c.arguments, keyBytes(kKeyEsc));
  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_EQ(run.report, c.report);
  EXPECT_EQ(run.keysLeft, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFailure,
    testing::Values(
        FailureCase{"SecondFileMissing",
                    {"--image=game.hdi", "nosuch.q8"},
                    "game.hdi: partition 1: no nosuch.q8 in directory GAME.\n"
                    "Runtime error 002 at 0002:0002.\r\n",
                    2},
        FailureCase{"SaveFileMissing",
                    {"--image=game.hdi", "-s3"},
                    "game.hdi: no savedata.q8 in partition 1.\n"
                    "Runtime error 002 at 0002:0002.\r\n",
                    2},
        FailureCase{"SecondFileTooShort",
                    {"--image=game.hdi", "other/short.q8"},
                    "game.hdi:OTHER/SHORT.Q8: the file is too short (5000 bytes, 6900 needed).\n"
                    "Runtime error 100 at 0002:0005.\r\n",
                    100},
        FailureCase{"NoSuchImage",
                    {"--image=none.hdi"},
                    "none.hdi: cannot open the image: No such file or directory.\n"
                    "Runtime error 002 at 0002:0002.\r\n",
                    2},
        FailureCase{"NoImageAtAll",
                    {"--image=junk.img"},
                    "junk.img: no FDI, HDI, NHD or D88 header, and no FAT file system at its "
                    "start (FAT boot sector: bytes per sector 30840 is not 256, 512, 1024 or "
                    "2048).\nRuntime error 157 at 0002:0002.\r\n",
                    157}),
    [](const auto& param) { return std::string(param.param.name); });

// Without the choice the start is refused with the report; with it, the
// edit is saved. The image after that, and what the edit saves into a
// plain file.
struct ChosenSave {
  std::string image;
  std::string plain;
};
ChosenSave refusedThenChosen(const std::string& image, const std::string& report,
                             const std::string& choice) {
  const EditorRun refused = runWith({"--image=" + image}, keyBytes(kKeyEsc));
  EXPECT_EQ(refused.exitCode, 157);
  EXPECT_EQ(refused.report, report);
  const std::string keys = warEdit(kBase) + kSaveAndLeave;
  ChosenSave result{"", savedPlainly({}, keys)[0]};
  const EditorRun run = runWith({choice, "--image=" + image}, keys);
  EXPECT_EQ(run.exitCode, 0) << run.report;
  result.image = readFileBytes(image);
  return result;
}

// KVDATA.Q8 in the root and in GAME: the error lists both, --image-dir
// picks one, and only that one changes. The image lies in another
// directory, and its backup beside it.
TEST(ImageChoices, SeveralDirectoriesAreListedAndOneIsChosen) {
  REQUIRE_IMAGE_TOOLS();
  VolumeRecipe recipe;
  recipe.files = {{"KVDATA.Q8", kSub}, {"GAME/KVDATA.Q8", kBase}};
  const std::string& volume = fatVolume(recipe);
  const TempDir dir;
  std::filesystem::create_directory("pc98");
  writeFileBytes("pc98/dirs.img", volume);
  const ChosenSave saved = refusedThenChosen(
      "pc98/dirs.img",
      "pc98/dirs.img: kvdata.q8 is in several directories: /, GAME; choose one with "
      "--image-dir=PATH.\nRuntime error 157 at 0002:0002.\r\n",
      "--image-dir=game");
  EXPECT_TRUE(fileFromVolume(saved.image, "GAME/KVDATA.Q8") == saved.plain);
  EXPECT_TRUE(fileFromVolume(saved.image, "KVDATA.Q8") == kSub);
  EXPECT_TRUE(readFileBytes("pc98/dirs.bak") == volume);
  EXPECT_FALSE(fileExists("dirs.bak"));
}

// KVDATA.Q8 in both partitions of a hard disk: the error lists them,
// --image-partition picks one, and the other partition stays as it was.
TEST(ImageChoices, SeveralPartitionsAreListedAndOneIsChosen) {
  REQUIRE_IMAGE_TOOLS();
  VolumeRecipe recipe;
  recipe.kilobytes = 720;
  recipe.files = {{"KVDATA.Q8", kBase}};
  const std::string& first = fatVolume(recipe);
  recipe.files = {{"GAME/KVDATA.Q8", kBase}};
  const std::string& second = fatVolume(recipe);
  const TempDir dir;
  const WrappedImage wrapped = nhdImage(pc98HardDisk({first, second}, {1024, 8, 2}));
  writeFileBytes("two.nhd", wrapped.bytes);
  const ChosenSave saved =
      refusedThenChosen("two.nhd",
                        "two.nhd: kvdata.q8 is in partitions 1 and 2; choose one with "
                        "--image-partition=N.\nRuntime error 157 at 0002:0002.\r\n",
                        "--image-partition=2");
  EXPECT_TRUE(fileFromVolume(volumeInside(wrapped, saved.image, 1, second.size()),
                             "GAME/KVDATA.Q8") == saved.plain);
  EXPECT_TRUE(volumeInside(wrapped, saved.image, 0, first.size()) == first);
}

}  // namespace
