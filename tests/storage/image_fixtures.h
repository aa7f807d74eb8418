// Disk images for tests: a FAT file system made by mkfs.fat and filled by
// mcopy (dosfstools and mtools), wrapped by our own code in each container
// (raw, FDI, HDI and NHD with a PC-98 partition table, D88 with its sectors
// stored out of order). Every image is built in a scratch directory that is
// removed at once; the bytes stay in memory, each volume built once per run.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/pattern_bytes.h"

// The first of mkfs.fat and mcopy that is not installed, or empty.
std::string missingImageTool();
bool runningUnderCi();

// Skips the test when the image tools are missing; under CI=true their
// absence fails it instead, so that a machine without them cannot pass.
#define REQUIRE_IMAGE_TOOLS()                                                                \
  do {                                                                                       \
    const std::string missingTool = missingImageTool();                                      \
    if (!missingTool.empty()) {                                                              \
      if (runningUnderCi()) FAIL() << missingTool << " is missing; CI must run these tests"; \
      GTEST_SKIP() << missingTool << " is not installed; the disk-image tests need it";      \
    }                                                                                        \
  } while (false)

struct FixtureFile {
  std::string path;  // in the volume, "/" between directories: "GAME/KVDATA.Q8"
  std::string bytes;
  // Deleted after the next file is copied: the file after that then fills
  // its clusters and continues behind the other one, in two pieces.
  bool temporary = false;
};

// What mkfs.fat is asked for; a volume of kilobytes 1024-byte blocks.
struct VolumeRecipe {
  std::uint32_t sectorSize = 512;
  int fatBits = 12;
  std::uint32_t kilobytes = 1440;
  std::uint32_t sectorsPerCluster = 1;
  std::uint32_t rootEntries = 224;
  std::string media = "0xF0";
  std::vector<FixtureFile> files;  // copied in order; directories are made first
};

// The volume's bytes; built once per recipe and run.
const std::string& fatVolume(const VolumeRecipe& recipe);

// mcopy's copy of the file at path from the volume's bytes.
std::string fileFromVolume(const std::string& volume, const std::string& path);

struct Geometry {
  std::uint32_t sectorSize = 512;
  std::uint32_t sectorsPerTrack = 8;
  std::uint32_t heads = 2;
};

// An image and where its disk's sectors lie in it.
struct WrappedImage {
  std::string bytes;
  std::uint32_t sectorSize = 0;              // of the disk, for the map below
  std::vector<std::uint64_t> sectorOffsets;  // image byte of each disk sector, in disk order
  std::vector<std::uint64_t> volumeStarts;   // disk byte of each volume
  std::uint64_t headerSize = 0;              // image bytes in front of the first sector
};

// The disk's bytes as they lie in image (the wrapped bytes, or a copy
// changed since), and one volume of them.
std::string diskInside(const WrappedImage& wrapped, const std::string& image);
std::string volumeInside(const WrappedImage& wrapped, const std::string& image, std::size_t volume,
                         std::uint64_t volumeSize);

// A floppy: the volume alone, or behind an FDI header (geometry from g).
WrappedImage rawImage(const std::string& volume);
WrappedImage fdiImage(const std::string& volume, const Geometry& g);

// A PC-98 hard disk: an IPL sector, the partition table in the second
// sector, and each volume from a cylinder of its own (the first from
// cylinder 1), the last cylinder rounded up; then HDI or NHD around it.
struct HardDisk {
  std::string bytes;
  Geometry geometry;
  std::uint32_t cylinders = 0;
  std::vector<std::uint64_t> volumeStarts;
};
HardDisk pc98HardDisk(const std::vector<std::string>& volumes, const Geometry& g);
WrappedImage hdiImage(const HardDisk& disk);
WrappedImage nhdImage(const HardDisk& disk);

// A D88 floppy: tracks stored last first, the sectors of each track in an
// interleaved order, so that nothing lies where its position would say.
WrappedImage d88Image(const std::string& volume, const Geometry& g);

// A volume in a container, for tables of cases: the image file's name, the
// volume's recipe and the wrapping.
using Wrapping = std::function<WrappedImage(const std::string& volume)>;
struct ContainerCase {
  const char* name;
  const char* fileName;
  VolumeRecipe volume;
  Wrapping wrap;
};
// Failures name the case, not its bytes.
inline void PrintTo(const ContainerCase& c, std::ostream* out) { *out << c.name; }
// The volume as the one partition of a hard disk of geometry g, in HDI or NHD.
Wrapping onHardDisk(WrappedImage (*container)(const HardDisk&), Geometry g);

// Little-endian fields written into bytes.
void putLe16(std::string& bytes, std::size_t at, std::uint32_t value);
void putLe32(std::string& bytes, std::size_t at, std::uint32_t value);
