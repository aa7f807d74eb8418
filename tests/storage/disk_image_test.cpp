// Finding and reading the data files in every container, in 256- to
// 2048-byte sectors: each file must read back exactly as mcopy stored it,
// through its extents, in the root and in a subdirectory.
#include "storage/disk_image.h"

#include <gtest/gtest.h>

#include "console/os/runtime.h"
#include "storage/image_fixtures.h"
#include "support/temp_dir.h"

namespace {

const std::string kBase = patternBytes(40000, 1);
const std::string kSave = patternBytes(75000, 2);

// A volume whose KVDATA.Q8 lies in two pieces (it fills a deleted file's
// clusters and goes on behind KEEP.BIN) and whose GAME/SAVEDATA.Q8 sits in a
// subdirectory; sub.q8 is given in lower case, so mtools adds a long name.
VolumeRecipe gameVolume(std::uint32_t sectorSize, int fatBits, std::uint32_t kilobytes,
                        std::uint32_t sectorsPerCluster, const std::string& media) {
  VolumeRecipe recipe;
  recipe.sectorSize = sectorSize;
  recipe.fatBits = fatBits;
  recipe.kilobytes = kilobytes;
  recipe.sectorsPerCluster = sectorsPerCluster;
  // Whole sectors of entries: mtools rounds a part sector down, DOS up.
  recipe.rootEntries = sectorSize == 512 ? 224 : sectorSize == 1024 ? 192 : 256;
  recipe.media = media;
  recipe.files = {{"FILLER.TMP", patternBytes(9000, 3), true},
                  {"KEEP.BIN", patternBytes(5000, 4)},
                  {"KVDATA.Q8", kBase},
                  {"GAME/SAVEDATA.Q8", kSave},
                  {"GAME/sub.q8", patternBytes(100, 5)}};
  return recipe;
}

std::vector<ContainerCase> containerCases() {
  const VolumeRecipe pc98TwoHd = gameVolume(1024, 12, 1232, 1, "0xFE");
  const VolumeRecipe pcAtTwoHd = gameVolume(512, 12, 1440, 1, "0xF0");
  const VolumeRecipe pc98TwoDd = gameVolume(512, 12, 640, 2, "0xFB");
  const VolumeRecipe hardDisk512 = gameVolume(512, 16, 8192, 1, "0xF8");
  const VolumeRecipe hardDisk1024 = gameVolume(1024, 16, 8192, 1, "0xF8");
  const VolumeRecipe hardDisk2048 = gameVolume(2048, 12, 4096, 1, "0xF8");
  return {
      {"Raw1232k", "game.hdm", pc98TwoHd, rawImage},
      {"Raw1440k", "game.xdf", pcAtTwoHd, rawImage},
      {"Raw1200k", "game.tfd", gameVolume(512, 12, 1200, 1, "0xF9"), rawImage},
      {"Raw720k", "game.img", gameVolume(512, 12, 720, 2, "0xF9"), rawImage},
      {"Raw640k", "game.img", pc98TwoDd, rawImage},
      {"Fdi1232k", "game.fdi", pc98TwoHd,
       [](const std::string& v) {
         return fdiImage(v, {1024, 8, 2});
       }},
      {"Fdi1440k", "game.fdi", pcAtTwoHd,
       [](const std::string& v) {
         return fdiImage(v, {512, 18, 2});
       }},
      {"D88Of1232k", "game.d88", pc98TwoHd,
       [](const std::string& v) {
         return d88Image(v, {1024, 8, 2});
       }},
      {"D98Of640k", "game.d98", pc98TwoDd,
       [](const std::string& v) {
         return d88Image(v, {512, 8, 2});
       }},
      {"Hdi512", "game.hdi", hardDisk512, onHardDisk(hdiImage, {512, 17, 8})},
      {"Hdi1024", "game.hdi", hardDisk1024, onHardDisk(hdiImage, {1024, 8, 8})},
      // The container's sectors place the partition; the boot sector's count inside.
      {"Hdi256WithFat512", "game.hdi", hardDisk512, onHardDisk(hdiImage, {256, 33, 8})},
      {"Hdi2048", "game.hdi", hardDisk2048, onHardDisk(hdiImage, {2048, 4, 4})},
      {"Nhd512", "game.nhd", hardDisk512, onHardDisk(nhdImage, {512, 17, 8})},
      {"Nhd1024", "game.nhd", hardDisk1024, onHardDisk(nhdImage, {1024, 8, 8})},
      // Content, not the extension, tells the container.
      {"HdiNamedImg", "game.img", hardDisk512, onHardDisk(hdiImage, {512, 17, 8})},
      {"D88NamedImg", "game.img", pc98TwoHd,
       [](const std::string& v) {
         return d88Image(v, {1024, 8, 2});
       }},
  };
}

class EveryContainer : public testing::TestWithParam<ContainerCase> {};

// The extents hold exactly the file's bytes, in order, outside the header;
// the sectors cover the extents in whole sectors.
void checkPlacement(const ImageFile& file, const std::string& expected,
                    const WrappedImage& wrapped) {
  std::uint64_t next = 0;
  std::string gathered;
  for (const ImageExtent& extent : file.extents) {
    EXPECT_EQ(extent.fileOffset, next);
    EXPECT_GE(extent.imageOffset, wrapped.headerSize);
    gathered += wrapped.bytes.substr(extent.imageOffset, extent.length);
    next += extent.length;
    bool covered = false;
    for (const ImageRange& sector : file.sectors)
      covered = covered || (extent.imageOffset >= sector.offset &&
                            extent.imageOffset + extent.length <= sector.offset + sector.length);
    EXPECT_TRUE(covered) << "extent at image byte " << extent.imageOffset;
  }
  EXPECT_TRUE(gathered == expected) << file.path << " differs in its extents";
  std::uint64_t sectorBytes = 0;
  for (const ImageRange& sector : file.sectors) {
    EXPECT_EQ(sector.length % wrapped.sectorSize, 0u);
    sectorBytes += sector.length;
  }
  EXPECT_GE(sectorBytes, file.size);
}

TEST_P(EveryContainer, FindsAndReadsTheFilesAsMcopyStoredThem) {
  REQUIRE_IMAGE_TOOLS();
  const ContainerCase& c = GetParam();
  const std::string& volume = fatVolume(c.volume);
  ASSERT_EQ(fileFromVolume(volume, "KVDATA.Q8"), kBase);
  const WrappedImage wrapped = c.wrap(volume);
  ASSERT_EQ(volumeInside(wrapped, wrapped.bytes, 0, volume.size()), volume);
  const TempDir dir;
  writeFileBytes(c.fileName, wrapped.bytes);

  const std::vector<ImageFile> files =
      findImageFiles(c.fileName, {"kvdata.q8", "GAME/SaveData.q8"}, {});
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(imageFileName(files[0]), std::string(c.fileName) + ":KVDATA.Q8");
  EXPECT_EQ(imageFileName(files[1]), std::string(c.fileName) + ":GAME/SAVEDATA.Q8");
  const std::string* expected[] = {&kBase, &kSave};
  for (std::size_t i = 0; i < 2; ++i) {
    const ImageFile& file = files[i];
    ASSERT_EQ(file.size, expected[i]->size());
    std::string read(file.size, '\0');
    readImageFile(file, 0, read.data(), read.size());
    EXPECT_TRUE(read == *expected[i]) << file.path << " reads back different bytes";
    checkPlacement(file, *expected[i], wrapped);
  }
  // The base file lies in two pieces on the disk: more than one extent,
  // unless the container splits every sector anyway.
  EXPECT_GE(files[0].extents.size(), 2u);

  // A part in the middle, as the save writes the record sections.
  const std::uint64_t from = 1000;
  const std::uint64_t length = 30000;
  std::string mapped;
  for (const ImageRange& range : imageRangesOf(files[0], from, length))
    mapped += wrapped.bytes.substr(range.offset, range.length);
  EXPECT_TRUE(mapped == kBase.substr(from, length));
  std::string part(length, '\0');
  readImageFile(files[0], from, part.data(), part.size());
  EXPECT_TRUE(part == kBase.substr(from, length));

  // One level below the root, found by its plain name.
  const std::vector<ImageFile> save = findImageFiles(c.fileName, {"SAVEDATA.Q8", "sub.q8"}, {});
  EXPECT_EQ(save[0].path, "GAME/SAVEDATA.Q8");
  EXPECT_EQ(save[1].path, "GAME/SUB.Q8");
  EXPECT_EQ(save[1].size, 100u);
}

std::string caseName(const testing::TestParamInfo<ContainerCase>& param) {
  return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Images, EveryContainer, testing::ValuesIn(containerCases()), caseName);

}  // namespace
