// The PC-98 partition table of a hard disk: sixteen 32-byte entries in the
// disk's second sector, each placed by cylinder, head and sector.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/image_container.h"
#include "storage/image_io.h"

struct Pc98Partition {
  int number = 0;  // counting from 1 in table order, unused entries included
  std::uint8_t type = 0;
  std::uint8_t system = 0;
  std::uint64_t start = 0;  // disk bytes
  std::uint64_t size = 0;
  // Why the entry does not hold together ("partition 2 runs past ..."); a
  // faulty partition is never read.
  std::string fault;
};

// The used entries (type byte not zero), in table order, on a disk whose
// container gives its geometry. Throws ImageError when the disk is too small
// for a table.
std::vector<Pc98Partition> readPartitionTable(const ImageHandle& image, const Container& disk);
