// A FAT12 or FAT16 file system as DOS wrote it: the boot sector's BPB, the
// FAT, directories of 8.3 names, and each file's cluster chain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/image_container.h"
#include "storage/image_io.h"

struct FatVolume {
  std::uint64_t start = 0;  // the boot sector's disk byte
  std::uint32_t bytesPerSector = 0;
  std::uint32_t sectorsPerCluster = 0;
  std::uint32_t rootEntries = 0;
  std::uint64_t totalSectors = 0;
  int fatBits = 0;                 // 12 or 16, by the number of clusters
  std::uint32_t clusterCount = 0;  // clusters 2 to clusterCount + 1 exist
  std::uint64_t fatOffset = 0;     // disk bytes, like the two below
  std::uint64_t rootOffset = 0;
  std::uint64_t dataOffset = 0;
  std::uint64_t clusterSize = 0;
  std::vector<std::uint8_t> fat;  // the first FAT, as far as it holds entries of clusters
};

struct FatEntry {
  std::string name;  // "KVDATA.Q8", in the directory's bytes (Shift-JIS)
  bool directory = false;
  std::uint32_t firstCluster = 0;
  std::uint32_t size = 0;
};

// Why the boot sector at the disk's byte start does not describe a FAT12 or
// FAT16 file system within room bytes ("FAT boot sector: ..."), or empty.
// where names the room in the message ("the disk", "partition 2").
std::string bootSectorFault(const ImageHandle& image, const Container& disk, std::uint64_t start,
                            std::uint64_t room, const std::string& where);

// Reads the boot sector and the first FAT; throws ImageError with the
// boot sector's fault.
FatVolume readFatVolume(const ImageHandle& image, const Container& disk, std::uint64_t start,
                        std::uint64_t room, const std::string& where);

// The files and directories of the root (directory null) or of a
// subdirectory, without ".", "..", deleted entries, long-name parts and the
// volume label. path names the directory in messages.
std::vector<FatEntry> readDirectory(const ImageHandle& image, const Container& disk,
                                    const FatVolume& volume, const FatEntry* directory,
                                    const std::string& path);

// The clusters that hold the file's size bytes, in file order; throws
// ImageError when the chain loops, leaves the FAT, ends early, meets a free
// or bad cluster or a cluster number out of range.
std::vector<std::uint32_t> fileClusters(const FatVolume& volume, const FatEntry& file,
                                        const std::string& path);

// A data file found in the volume and the clusters that hold its bytes.
struct OwnedFile {
  std::string path;  // from the root, as stored: "GAME/KVDATA.Q8"
  std::vector<std::uint32_t> clusters;
};

// Throws ImageError when a cluster of one of the files also belongs to
// another of them or to any other file or directory of the volume: a save
// of the file would change the other one. Every directory is read from the
// root down and every entry's chain followed, each cluster at most once, so
// that a damaged volume costs no more than its clusters; a chain that is
// damaged in other ways stops where it breaks.
void checkOwnClusters(const ImageHandle& image, const Container& disk, const FatVolume& volume,
                      const std::vector<OwnedFile>& files);

// The disk byte where the cluster's data starts.
std::uint64_t clusterStart(const FatVolume& volume, std::uint32_t cluster);

// Names compared as DOS does: ASCII letters in any case, the two bytes of a
// Shift-JIS character as they are.
bool sameFatName(const std::string& a, const std::string& b);
