// Reading the PC-98 partition table and placing each partition on the disk.
#include "storage/pc98_partition.h"

#include "storage/image_error.h"

namespace {

// Reads the 16 entries of 32 bytes that start one sector into the disk and places each used one in
// disk bytes. A faulty entry does not throw: place writes its fault into the partition, and the
// others are still read. Placing needs the container's geometry, so a disk whose geometry is 0
// gives every used entry a fault.
constexpr std::size_t kEntries = 16;
constexpr std::size_t kEntrySize = 32;

std::string number(std::uint64_t value) { return std::to_string(value); }

// The partition's place, or the fault of its entry. A partition covers whole
// cylinders, up to and including its end cylinder.
void place(const std::uint8_t* entry, const Container& disk, Pc98Partition& partition) {
  const std::uint32_t sector = entry[8];
  const std::uint32_t head = entry[9];
  const std::uint32_t cylinder = le16(entry + 10);
  const std::uint32_t endCylinder = le16(entry + 14);
  const std::string name = "partition " + number(static_cast<std::uint64_t>(partition.number));
  // The first failing test gives the message. Together they keep the start and end inside the
  // geometry, so the size below is positive.
  if (sector >= disk.sectorsPerTrack)
    partition.fault = name + " starts at sector " + number(sector) + ", but a track has " +
                      number(disk.sectorsPerTrack) + " sectors";
  else if (head >= disk.heads)
    partition.fault = name + " starts at head " + number(head) + ", but the disk has " +
                      number(disk.heads) + " heads";
  else if (cylinder >= disk.cylinders)
    partition.fault = name + " starts at cylinder " + number(cylinder) + ", but the disk has " +
                      number(disk.cylinders) + " cylinders";
  else if (endCylinder < cylinder)
    partition.fault = name + " ends at cylinder " + number(endCylinder) +
                      ", before it starts (cylinder " + number(cylinder) + ")";
  else if (endCylinder >= disk.cylinders)
    partition.fault = name + " runs past the end of the disk: it ends at cylinder " +
                      number(endCylinder) + ", the disk has " + number(disk.cylinders);
  if (!partition.fault.empty()) return;
  const std::uint64_t track = disk.sectorsPerTrack;
  // Sectors count from 0 here. With 8 heads, 17 sectors and 512 bytes, cylinder 1 starts at sector
  // 136, byte 69632; ending at cylinder 10 gives end sector 1496 and a size of 696320 bytes.
  const std::uint64_t firstSector = (std::uint64_t{cylinder} * disk.heads + head) * track + sector;
  const std::uint64_t endSector = (std::uint64_t{endCylinder} + 1) * disk.heads * track;
  partition.start = firstSector * disk.sectorSize;
  partition.size = (endSector - firstSector) * disk.sectorSize;
}

}  // namespace

std::vector<Pc98Partition> readPartitionTable(const ImageHandle& image, const Container& disk) {
  // With 256-byte sectors the table covers bytes 256 to 767, two sectors, so it is read by bytes.
  const std::uint64_t tableEnd = disk.sectorSize + kEntries * kEntrySize;
  if (disk.diskSize < tableEnd)
    badImage("the disk (" + number(disk.diskSize) + " bytes) is too small for a partition table");
  const std::vector<std::uint8_t> table =
      readDisk(image, disk, disk.sectorSize, kEntries * kEntrySize);
  std::vector<Pc98Partition> partitions;
  for (std::size_t i = 0; i < kEntries; ++i) {
    const std::uint8_t* entry = &table[i * kEntrySize];
    if (entry[0] == 0) continue;
    Pc98Partition partition;
    // The number is the entry's place in the table, so skipped entries leave gaps in the
    // numbering.
    partition.number = static_cast<int>(i) + 1;
    partition.type = entry[0];
    partition.system = entry[1];
    place(entry, disk, partition);
    partitions.push_back(partition);
  }
  return partitions;
}
