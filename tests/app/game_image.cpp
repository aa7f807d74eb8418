// The game's files and the disk image that holds them.
#include "app/game_image.h"

#include <algorithm>

#include "data/layout.h"
#include "support/data_files.h"

// Supplies fixed contents for three data files, the recipe of a FAT volume that carries them, and
// a fixture that wraps that volume in a hard disk image. The contents are built on first call and
// then kept, so a test can compare against the same bytes the recipe took. expectSameOutside
// checks that a changed image differs from its earlier state only within given files.
const std::string& gameBaseFile() {
  static const std::string bytes = dataFileBytes(baseLayout(), 9000, 30, 41);
  return bytes;
}

const std::string& gameSubFile() {
  static const std::string bytes = dataFileBytes(baseLayout(), 7100, 12, 42);
  return bytes;
}

const std::string& gameShortFile() {
  static const std::string bytes = patternBytes(5000, 43);
  return bytes;
}

VolumeRecipe gameVolume(std::uint32_t sectorSize, int fatBits, std::uint32_t kilobytes,
                        const std::string& media) {
  VolumeRecipe recipe;
  recipe.sectorSize = sectorSize;
  recipe.fatBits = fatBits;
  recipe.kilobytes = kilobytes;
  // At 32 bytes an entry both counts fill whole sectors: 224 take 14 sectors of 512 bytes, 192
  // take 6 of 1024.
  recipe.rootEntries = sectorSize == 512 ? 224 : 192;
  recipe.media = media;
  recipe.files = {{"FILLER.TMP", patternBytes(9000, 44), true},
                  {"KEEP.BIN", patternBytes(5000, 45)},
                  {"GAME/KVDATA.Q8", gameBaseFile()},
                  {"GAME/SUB.Q8", gameSubFile()},
                  {"OTHER/SHORT.Q8", gameShortFile()}};
  return recipe;
}

const VolumeRecipe& gameDiskVolume() {
  static const VolumeRecipe recipe = gameVolume(512, 16, 8192, "0xF8");
  return recipe;
}

void expectSameOutside(const std::vector<ImageFile>& files, const std::string& before,
                       const std::string& after) {
  // Ends the check on unequal sizes, because the loop below indexes both images by the size of
  // before.
  ASSERT_EQ(after.size(), before.size());
  std::vector<bool> inFile(before.size());
  // Extents must lie within the image; fill_n does not check bounds.
  for (const ImageFile& file : files)
    for (const ImageExtent& extent : file.extents)
      std::fill_n(inFile.begin() + static_cast<std::ptrdiff_t>(extent.imageOffset), extent.length,
                  true);
  std::size_t differing = 0, first = 0;
  for (std::size_t at = 0; at < before.size(); ++at) {
    if (inFile[at] || before[at] == after[at]) continue;
    // Only the first difference sets the offset: changes at 600 and 700 give a count of 2 and
    // first 600.
    if (differing++ == 0) first = at;
  }
  EXPECT_EQ(differing, 0u) << "outside the files, from image byte " << first;
}

void InAnImage::SetUp() {
  REQUIRE_IMAGE_TOOLS();
  // Keeps only the address, so the volume must outlive the fixture's use of it.
  volume = &fatVolume(gameDiskVolume());
  wrapped = hdiImage(pc98HardDisk({*volume}, {512, 17, 8}));
  writeFileBytes("game.hdi", wrapped.bytes);
}
