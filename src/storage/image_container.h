// The container around a disk: raw, FDI, HDI, NHD or D88, told from the
// image's content (the file's extension only as a hint), and the disk's
// bytes mapped to the image's bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/image_io.h"

enum class ContainerKind { Raw, Fdi, Hdi, Nhd, D88 };

// One sector of a D88 image, found by its header.
struct D88Sector {
  std::uint8_t cylinder = 0;
  std::uint8_t head = 0;
  std::uint8_t record = 0;       // R, counting from 1 on a DOS disk
  std::uint64_t dataOffset = 0;  // in the image, just after the sector's 16-byte header
  std::uint32_t dataSize = 0;
};

struct Container {
  ContainerKind kind = ContainerKind::Raw;
  std::string name;  // in messages: "raw", "FDI", "HDI", "FDI/HDI", "NHD", "D88"
  // A floppy holds one FAT volume at its start; a hard disk may carry a
  // PC-98 partition table instead.
  bool floppy = false;
  std::uint64_t headerSize = 0;  // image bytes in front of the disk (the D88 header for D88)
  std::uint64_t diskSize = 0;    // the disk's bytes
  // The container's geometry; 0 where it says nothing (raw images).
  std::uint32_t sectorSize = 0;
  std::uint32_t sectorsPerTrack = 0;
  std::uint32_t heads = 0;
  std::uint32_t cylinders = 0;
  // D88 only: every sector, ordered by cylinder, head and record.
  std::vector<D88Sector> d88Sectors;
};

// Reads and checks the container's header; throws ImageError with the
// fault ("FDI header: ...") when it does not hold together.
Container readContainer(const ImageHandle& image);

// Appends the image ranges that hold the disk's bytes [offset, offset +
// length); throws ImageError when they lie past the disk's end or a D88
// sector is missing.
void mapDiskRange(const Container& container, std::uint64_t offset, std::uint64_t length,
                  std::vector<ImageRange>& ranges);

// Reads the disk's bytes [offset, offset + count).
std::vector<std::uint8_t> readDisk(const ImageHandle& image, const Container& container,
                                   std::uint64_t offset, std::size_t count);
