// The game's files inside a disk image, for the tests that run the program
// on one: the files' bytes, the volumes that hold them, an HDI of the
// hard-disk volume in a scratch directory, and the check that nothing of
// an image but the files' bytes changed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "storage/disk_image.h"
#include "storage/image_fixtures.h"
#include "support/temp_dir.h"

// A base file of 30 records in use, a second base file of 12, and a file
// shorter than a base file.
const std::string& gameBaseFile();
const std::string& gameSubFile();
const std::string& gameShortFile();

// GAME/KVDATA.Q8 lies in two pieces: it fills the clusters of a deleted
// file and goes on behind KEEP.BIN. GAME also holds SUB.Q8; OTHER/SHORT.Q8
// is shorter than a base file.
VolumeRecipe gameVolume(std::uint32_t sectorSize, int fatBits, std::uint32_t kilobytes,
                        const std::string& media);
// The FAT16 volume of 512-byte sectors that the hard disks hold.
const VolumeRecipe& gameDiskVolume();

// Every byte of the image outside the files' bytes is as it was.
void expectSameOutside(const std::vector<ImageFile>& files, const std::string& before,
                       const std::string& after);

// game.hdi in a scratch directory: gameDiskVolume() as the one partition
// of an HDI hard disk.
class InAnImage : public testing::Test {
 protected:
  void SetUp() override;

  TempDir dir;
  const std::string* volume = nullptr;
  WrappedImage wrapped;
};
