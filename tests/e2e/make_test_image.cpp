// Writes a PC-98 hard disk image for the journeys: an HDI whose one
// partition is a FAT16 volume made with mkfs.fat and filled with mcopy,
// wrapped by the tests' own code. Prints the partition's byte offset in the
// image, for mtools' IMAGE@@OFFSET.
// Usage: make_test_image OUT.hdi PATH=FILE...  (PATH in the volume: GAME/KVDATA.Q8)
#include <iostream>
#include <string>

#include "storage/image_fixtures.h"
#include "support/temp_dir.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_test_image OUT.hdi PATH=FILE...\n";
    return 2;
  }
  VolumeRecipe recipe;
  recipe.fatBits = 16;
  recipe.kilobytes = 8192;
  recipe.media = "0xF8";
  for (int k = 2; k < argc; ++k) {
    const std::string argument = argv[k];
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) {
      std::cerr << "make_test_image: " << argument << " is not PATH=FILE\n";
      return 2;
    }
    recipe.files.push_back(
        {argument.substr(0, equals), readFileBytes(argument.substr(equals + 1))});
  }
  const WrappedImage image = hdiImage(pc98HardDisk({fatVolume(recipe)}, {512, 17, 8}));
  writeFileBytes(argv[1], image.bytes);
  std::cout << image.headerSize + image.volumeStarts.front() << "\n";
  return 0;
}
