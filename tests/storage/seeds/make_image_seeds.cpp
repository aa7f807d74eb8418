// Writes the seed inputs of the image fuzz target: tiny images of each
// container made with mkfs.fat and mcopy, each behind the selector byte that
// gives it its extension. Usage: make_image_seeds DIRECTORY
#include <cstdint>
#include <iostream>
#include <string>

#include "storage/image_fixtures.h"
#include "support/temp_dir.h"

namespace {

// The fuzz entry's selector: extension index, names, --image-dir, --image-partition.
enum Extension : std::uint8_t { kImg, kFdi, kHdi, kNhd, kD88, kHdm };
std::uint8_t selector(Extension extension, int names = 0, bool gameDirectory = false,
                      int partition = 0) {
  return static_cast<std::uint8_t>(extension + 6 * names + 18 * (gameDirectory ? 1 : 0) +
                                   36 * partition);
}

// A volume cut down to the sectors that its few files use, so that the
// fuzzer works on a few KB instead of the 40 KB mkfs.fat makes at least.
std::string tinyVolume(std::uint32_t sectorSize) {
  VolumeRecipe recipe;
  recipe.sectorSize = sectorSize;
  recipe.kilobytes = 40;
  recipe.rootEntries = sectorSize / 32;
  recipe.files = {{"KVDATA.Q8", patternBytes(sectorSize + 100, 1)},
                  {"GAME/SAVEDATA.Q8", patternBytes(300, 2)},
                  {"GAME/SUB.Q8", patternBytes(40, 3)}};
  std::string volume = fatVolume(recipe);
  // Boot sector, two FATs of one sector, one of root directory, then the
  // clusters 2 to 6: KVDATA.Q8 (two), GAME, SAVEDATA.Q8, SUB.Q8.
  const std::uint32_t sectors = 1 + 2 + 1 + 5;
  putLe16(volume, 0x13, sectors);
  volume.resize(std::size_t{sectors} * sectorSize);
  return volume;
}

void write(const std::string& directory, const std::string& name, std::uint8_t select,
           const std::string& image) {
  writeFileBytes(directory + "/" + name, std::string(1, static_cast<char>(select)) + image);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_image_seeds DIRECTORY\n";
    return 2;
  }
  const std::string out = argv[1];
  const std::string small = tinyVolume(512);
  const std::string large = tinyVolume(1024);
  write(out, "raw-512", selector(kImg), rawImage(small).bytes);
  write(out, "raw-1024-two-names", selector(kHdm, 2), rawImage(large).bytes);
  write(out, "fdi-512", selector(kFdi), fdiImage(small, {512, 9, 1}).bytes);
  write(out, "fdi-1024-game-directory", selector(kFdi, 1, true),
        fdiImage(large, {1024, 9, 1}).bytes);
  write(out, "d88-512-out-of-order", selector(kD88), d88Image(small, {512, 3, 1}).bytes);
  write(out, "d88-1024-two-names", selector(kD88, 2), d88Image(large, {1024, 3, 1}).bytes);
  const HardDisk one = pc98HardDisk({small}, {512, 4, 2});
  write(out, "hdi-512", selector(kHdi), hdiImage(one).bytes);
  write(out, "nhd-512-savedata", selector(kNhd, 1), nhdImage(one).bytes);
  write(out, "hdi-256-partition-1", selector(kHdi, 0, false, 1),
        hdiImage(pc98HardDisk({small}, {256, 8, 2})).bytes);
  write(out, "nhd-two-partitions-choose-2", selector(kNhd, 2, false, 2),
        nhdImage(pc98HardDisk({small, large}, {1024, 2, 2})).bytes);
  write(out, "hdi-two-partitions", selector(kHdi),
        hdiImage(pc98HardDisk({small, large}, {1024, 2, 2})).bytes);
  return 0;
}
