// Which directory and which partition the data files are taken from: the
// search in the root and one level below, --image-dir, names with a
// directory part, and --image-partition.
#include <gtest/gtest.h>

#include "console/os/runtime.h"
#include "storage/disk_image.h"
#include "storage/image_fixtures.h"
#include "support/temp_dir.h"

namespace {

// KVDATA.Q8 in the root, GAME and GAME2; SAVEDATA.Q8 only two levels down.
const std::string& directoriesVolume() {
  VolumeRecipe recipe;
  // SUB.Q8 exists only in GAME2 and SAVEDATA.Q8 only below GAME/DEEP, so a search that looks in
  // the wrong directory misses them. KVDATA.Q8 is in three places, which is what makes an unguided
  // search ambiguous.
  recipe.files = {{"KVDATA.Q8", patternBytes(700, 1)},
                  {"GAME/KVDATA.Q8", patternBytes(800, 2)},
                  {"GAME2/KVDATA.Q8", patternBytes(900, 3)},
                  {"GAME2/SUB.Q8", patternBytes(100, 4)},
                  {"GAME/DEEP/SAVEDATA.Q8", patternBytes(600, 5)}};
  return fatVolume(recipe);
}

// One search and its expected outcome: either paths, or message together with ioCode.
struct LookupCase {
  const char* name;
  std::vector<std::string> names;
  // nullptr leaves the choice unset, which is not the same as "/": with "/" the root's KVDATA.Q8
  // is taken, without it the search stops as ambiguous.
  const char* directory;  // --image-dir, or none
  int partition;
  std::vector<std::string> paths;  // found, or empty when the message below is expected
  int ioCode = 0;
  // Written without the "dirs.img: " in front, which the test adds. Empty means that the search
  // must succeed.
  std::string message = {};
};

std::vector<LookupCase> lookupCases() {
  // The first name settles the directory for the later ones: after "game2/sub.q8", a plain
  // "kvdata.q8" comes from GAME2 although the root has one too. A later name with a leading slash
  // is still taken from the root, even against a chosen directory. Names match in any case, and
  // the paths come back as the volume spells them.
  return {
      {"SeveralDirectories",
       {"kvdata.q8"},
       nullptr,
       0,
       {},
       0,
       "kvdata.q8 is in several directories: /, GAME, GAME2; choose one with --image-dir=PATH"},
      {"DirectoryChosen", {"kvdata.q8", "sub.q8"}, "game2", 0, {"GAME2/KVDATA.Q8", "GAME2/SUB.Q8"}},
      {"RootChosen", {"KVDATA.Q8"}, "/", 0, {"KVDATA.Q8"}},
      {"SlashesAround", {"kvdata.q8"}, "/Game/", 0, {"GAME/KVDATA.Q8"}},
      {"TwoLevelsDownChosen", {"savedata.q8"}, "GAME/DEEP", 0, {"GAME/DEEP/SAVEDATA.Q8"}},
      {"TwoLevelsDownNotSearched",
       {"savedata.q8"},
       nullptr,
       0,
       {},
       kIoNotFound,
       "no savedata.q8 in the root directory or a directory just below it"},
      {"NameWithDirectory",
       {"game2/sub.q8", "kvdata.q8"},
       nullptr,
       0,
       {"GAME2/SUB.Q8", "GAME2/KVDATA.Q8"}},
      {"LaterNameFromTheRoot",
       {"kvdata.q8", "/GAME/KVDATA.Q8"},
       "GAME2",
       0,
       {"GAME2/KVDATA.Q8", "GAME/KVDATA.Q8"}},
      {"LaterNameMissing",
       {"GAME/DEEP/SAVEDATA.Q8", "kvdata.q8"},
       nullptr,
       0,
       {},
       kIoNotFound,
       "no kvdata.q8 in directory GAME/DEEP"},
      {"NoSuchDirectory", {"kvdata.q8"}, "NOPE", 0, {}, kIoNotFound, "no directory NOPE"},
      {"NotInChosenDirectory",
       {"sub.q8"},
       "GAME",
       0,
       {},
       kIoNotFound,
       "no sub.q8 in directory GAME"},
      {"PartitionOfAFloppy",
       {"kvdata.q8"},
       "/",
       1,
       {},
       kIoNotFound,
       "no partition table: the disk holds one FAT file system"},
  };
}

// Failures name the case, not its bytes.
void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }

class Lookup : public testing::TestWithParam<LookupCase> {};

TEST_P(Lookup, TakesTheFileFromTheRightDirectory) {
  // Has to stand in the test body and before the first volume is built: the skip and the failure
  // inside the macro return from the function they are written in.
  REQUIRE_IMAGE_TOOLS();
  const LookupCase& c = GetParam();
  const TempDir dir;
  writeFileBytes("dirs.img", rawImage(directoriesVolume()).bytes);
  try {
    std::vector<std::string> paths;
    ImageChoice choice;
    if (c.directory != nullptr) choice.directory = c.directory;
    choice.partition = c.partition;
    for (const ImageFile& file : findImageFiles("dirs.img", c.names, choice))
      paths.push_back(file.path);
    EXPECT_EQ(paths, c.paths);
    // Reached only when nothing was thrown, so a case that expects a message fails here instead of
    // passing unnoticed.
    EXPECT_TRUE(c.message.empty()) << "expected: " << c.message;
  } catch (const ImageError& error) {
    EXPECT_EQ(error.what(), "dirs.img: " + c.message);
    EXPECT_EQ(error.ioCode, c.ioCode);
  }
}

// googletest accepts only letters, digits and underscores here, and no name twice, so the names in
// the table must keep to that.
std::string lookupName(const testing::TestParamInfo<LookupCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Directories, Lookup, testing::ValuesIn(lookupCases()), lookupName);

// The sector size stays at the recipe's 512 bytes, giving 512 sectors in 256 KiB. Disks with
// 1024-byte or 256-byte sectors therefore hold volumes whose sectors differ in size from their
// own.
VolumeRecipe smallVolume(std::vector<FixtureFile> files) {
  VolumeRecipe recipe;
  recipe.kilobytes = 256;
  recipe.rootEntries = 64;
  recipe.media = "0xF8";
  recipe.files = std::move(files);
  return recipe;
}

std::string firstMessage(const std::string& image, const ImageChoice& choice,
                         const std::string& name = "kvdata.q8") {
  try {
    findImageFiles(image, {name}, choice);
  } catch (const ImageError& error) {
    return error.what();
  }
  // Equal to none of the expected messages, so an unexpected success shows up in the comparison.
  return "(found)";
}

// Three partitions: one without the files, one with them, one that holds no
// FAT file system at all.
TEST(Partitions, TheOneHoldingTheFilesIsChosen) {
  REQUIRE_IMAGE_TOOLS();
  const std::string base = patternBytes(5000, 9);
  // This reference is still used after the next fatVolume call, so building another volume must
  // not move the earlier one.
  const std::string& other = fatVolume(smallVolume({{"OTHER.DAT", patternBytes(10, 1)}}));
  const std::string& game = fatVolume(smallVolume({{"GAME/KVDATA.Q8", base}}));
  const TempDir dir;
  // A cylinder is 512 * 8 * 2 = 8192 bytes: the zeros fill exactly one, each FAT volume 32.
  writeFileBytes("three.hdi",
                 hdiImage(pc98HardDisk({other, game, std::string(8192, '\0')}, {512, 8, 2})).bytes);

  // With no partition chosen, the unreadable third one is passed over; it becomes an error only
  // when it is asked for by number, as below.
  const ImageFile file = findImageFiles("three.hdi", {"kvdata.q8"}, {}).front();
  EXPECT_EQ(file.path, "GAME/KVDATA.Q8");
  std::string read(file.size, '\0');
  readImageFile(file, 0, read.data(), read.size());
  // EXPECT_TRUE keeps the 5000 bytes out of a failure message.
  EXPECT_TRUE(read == base);

  EXPECT_EQ(firstMessage("three.hdi", {}, "savedata.q8"),
            "three.hdi: no savedata.q8 in any of the partitions 1, 2 and 3");
  EXPECT_EQ(firstMessage("three.hdi", {std::nullopt, 3}),
            "three.hdi: partition 3: FAT boot sector: bytes per sector 0 is not 256, 512, 1024 "
            "or 2048");
  EXPECT_EQ(firstMessage("three.hdi", {std::nullopt, 5}),
            "three.hdi: no partition 5 (the table lists 1, 2 and 3)");
  EXPECT_EQ(firstMessage("three.hdi", {std::nullopt, 1}),
            "three.hdi: partition 1: no kvdata.q8 in the root directory or a directory just "
            "below it");
}

TEST(Partitions, SeveralHoldingTheFilesAreChosenBetween) {
  REQUIRE_IMAGE_TOOLS();
  // Same path and length in both partitions, so only the pattern tells which one was read.
  const std::string first = patternBytes(3000, 1);
  const std::string second = patternBytes(3000, 2);
  const std::string& one = fatVolume(smallVolume({{"KVDATA.Q8", first}}));
  const std::string& two = fatVolume(smallVolume({{"KVDATA.Q8", second}}));
  const TempDir dir;
  writeFileBytes("two.nhd", nhdImage(pc98HardDisk({one, two}, {1024, 8, 2})).bytes);

  EXPECT_EQ(firstMessage("two.nhd", {}),
            "two.nhd: kvdata.q8 is in partitions 1 and 2; choose one with --image-partition=N");
  // Only the directory is given, so both partitions are still searched, each in its root alone.
  EXPECT_EQ(firstMessage("two.nhd", {"/"}, "sub.q8"),
            "two.nhd: no sub.q8 in directory / in any of the partitions 1 and 2");
  const ImageFile file = findImageFiles("two.nhd", {"kvdata.q8"}, {std::nullopt, 2}).front();
  std::string read(file.size, '\0');
  readImageFile(file, 0, read.data(), read.size());
  EXPECT_TRUE(read == second);
}

}  // namespace

// A partition that starts at head 1, sector 3 of its cylinder: the table's
// sector and head count, in the container's sectors.
TEST(Partitions, StartInsideACylinder) {
  REQUIRE_IMAGE_TOOLS();
  const std::string base = patternBytes(4000, 6);
  const std::string& volume = fatVolume(smallVolume({{"KVDATA.Q8", base}}));
  const Geometry g{256, 16, 4};
  HardDisk disk = pc98HardDisk({volume}, g);
  const std::size_t cylinder = std::size_t{g.sectorSize} * g.sectorsPerTrack * g.heads;
  // With 256 * 16 * 4 = 16384 bytes to a cylinder, cylinder 1, head 1, sector 3 is sector (5 * 16
  // + 3) = 83 of the disk, byte 21248.
  const std::size_t start = ((1 * g.heads + 1) * g.sectorsPerTrack + 3) * g.sectorSize;
  // Pushes the volume back from the start of cylinder 1 by 21248 - 16384 = 4864 bytes, or 19
  // sectors.
  disk.bytes.insert(cylinder, start - cylinder, '\0');
  // Adds the other 11520 bytes, so that the disk grows by one whole cylinder and its size still
  // fits the cylinder count raised below.
  disk.bytes.resize(disk.bytes.size() + cylinder - (start - cylinder), '\0');
  disk.cylinders += 1;
  disk.volumeStarts = {start};
  // The table is in the second sector, and its first entry describes this volume. The start
  // cylinder in it stays 1; only sector, head and end cylinder change.
  const std::size_t entry = g.sectorSize;
  disk.bytes[entry + 8] = 3;
  disk.bytes[entry + 9] = 1;
  // Cylinders count from 0, so the last one is the count less one.
  putLe16(disk.bytes, entry + 14, disk.cylinders - 1);
  const TempDir dir;
  // Wrapped only now, since the image is made from the disk's bytes, cylinder count and volume
  // start as changed above.
  const WrappedImage wrapped = hdiImage(disk);
  // Checks the hand-made layout first: if the volume is not where the test put it, the lookup
  // below would prove nothing.
  ASSERT_EQ(volumeInside(wrapped, wrapped.bytes, 0, volume.size()), volume);
  writeFileBytes("mid.hdi", wrapped.bytes);
  const ImageFile file = findImageFiles("mid.hdi", {"KVDATA.Q8"}, {}).front();
  std::string read(file.size, '\0');
  readImageFile(file, 0, read.data(), read.size());
  EXPECT_TRUE(read == base);
  // The one partition is named alone.
  EXPECT_EQ(firstMessage("mid.hdi", {}, "savedata.q8"), "mid.hdi: no savedata.q8 in partition 1");
}
