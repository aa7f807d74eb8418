// Reading FAT12 and FAT16: the BPB, the FAT's entries, directories and
// cluster chains, every step checked against the volume's own sizes.
#include "storage/fat_volume.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "storage/image_error.h"

namespace {

// The last field layoutOf reads is the four-byte sector count at 0x20, which ends just before byte
// 36.
constexpr std::size_t kBpbSize = 36;
constexpr std::size_t kEntrySize = 32;
// DOS never made a directory larger than this.
constexpr std::size_t kMaxDirectoryEntries = 65536;

std::string number(std::uint64_t value) { return std::to_string(value); }

std::string hexByte(std::uint32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

// Subtracting 1 flips the lowest set bit and those below it, so 8 & 7 is 0 but 6 & 5 is 4. Zero
// would pass that test and is ruled out first.
bool powerOfTwo(std::uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// The BPB's layout worked out, or the fault that stops it.
struct Layout {
  FatVolume volume;
  // Kept beside the volume because readFatVolume needs it to size its read of the FAT.
  std::uint32_t sectorsPerFat = 0;
  // Empty when the volume is completely filled in; otherwise the volume's fields may be partly set
  // and must not be used.
  std::string fault;
};

// Faults of the boot sector come back as text, so that bootSectorFault can report what
// readFatVolume throws. The fields are checked one by one first, then the sizes worked out from
// them.
Layout layoutOf(const ImageHandle& image, const Container& disk, std::uint64_t start,
                std::uint64_t room, const std::string& where) {
  Layout layout;
  FatVolume& volume = layout.volume;
  const std::string prefix = "FAT boot sector: ";
  if (room < kBpbSize) {
    layout.fault = prefix + where + " (" + number(room) + " bytes) has no room for one";
    return layout;
  }
  const std::vector<std::uint8_t> bpb = readDisk(image, disk, start, kBpbSize);
  volume.start = start;
  volume.bytesPerSector = le16(&bpb[0x0B]);
  volume.sectorsPerCluster = bpb[0x0D];
  const std::uint32_t reserved = le16(&bpb[0x0E]);
  const std::uint32_t fats = bpb[0x10];
  volume.rootEntries = le16(&bpb[0x11]);
  // A 16-bit count of 0 means that the count is in the 32-bit field.
  volume.totalSectors = le16(&bpb[0x13]) != 0 ? le16(&bpb[0x13]) : le32(&bpb[0x20]);
  const std::uint32_t media = bpb[0x15];
  layout.sectorsPerFat = le16(&bpb[0x16]);
  const std::uint64_t sectorSize = volume.bytesPerSector;

  std::string& fault = layout.fault;
  // The first fault found is the one reported. The sector size and the cluster size have to pass
  // here because the arithmetic further down divides by both.
  if (sectorSize != 256 && sectorSize != 512 && sectorSize != 1024 && sectorSize != 2048)
    fault = "bytes per sector " + number(sectorSize) + " is not 256, 512, 1024 or 2048";
  else if (!powerOfTwo(volume.sectorsPerCluster))
    fault = "sectors per cluster " + number(volume.sectorsPerCluster) +
            " is not a power of two from 1 to 128";
  else if (reserved == 0)
    fault = "no reserved sector for the boot sector";
  else if (fats == 0)
    fault = "no FAT";
  else if (media != 0xF0 && media < 0xF8)
    fault = "media byte " + hexByte(media) + " is not one of FAT";
  else if (layout.sectorsPerFat == 0)
    fault = "0 sectors per FAT: a FAT32 file system, which is not supported";
  else if (volume.rootEntries == 0)
    fault = "no root directory entries";
  else if (volume.totalSectors == 0)
    fault = "the volume has no sectors";
  if (!fault.empty()) {
    fault = prefix + fault;
    return layout;
  }
  // Both factors are 64 bits wide, so even 2^32 - 1 sectors of 2048 bytes do not overflow.
  const std::uint64_t bytes = volume.totalSectors * sectorSize;
  // Rounded up to whole sectors: 112 entries take 3584 bytes, which is 4 sectors of 1024.
  const std::uint64_t rootSectors =
      (std::uint64_t{volume.rootEntries} * kEntrySize + sectorSize - 1) / sectorSize;
  const std::uint64_t dataSector =
      reserved + std::uint64_t{fats} * layout.sectorsPerFat + rootSectors;
  // The comparison keeps the unsigned subtraction from wrapping when the FATs and the root fill
  // the volume. Sectors left over at the end that make no whole cluster are dropped. With 1232
  // sectors, 1 reserved, 2 FATs of 2 sectors, 6 root sectors and 1 sector per cluster, data starts
  // at sector 11 and 1221 clusters remain.
  const std::uint64_t clusters = volume.totalSectors > dataSector
                                     ? (volume.totalSectors - dataSector) / volume.sectorsPerCluster
                                     : 0;
  if (bytes > room)
    fault = "the file system (" + number(bytes) + " bytes) is larger than " + where + " (" +
            number(room) + " bytes)";
  else if (clusters == 0)
    fault = "the FATs and the root directory (" + number(dataSector) +
            " sectors) leave no cluster in the volume's " + number(volume.totalSectors) +
            " sectors";
  else if (clusters >= 65525)
    fault = number(clusters) + " clusters: a FAT32 file system, which is not supported";
  if (!fault.empty()) {
    fault = prefix + fault;
    return layout;
  }
  // The cluster count alone decides the entry width: 4084 clusters still mean FAT12, 4085 mean
  // FAT16. A wrong width here would misread the cluster chains.
  volume.fatBits = clusters < 4085 ? 12 : 16;
  volume.clusterCount = static_cast<std::uint32_t>(clusters);
  volume.fatOffset = start + reserved * sectorSize;
  // The root directory follows the last copy of the FAT, though just the first copy is read later.
  volume.rootOffset = volume.fatOffset + std::uint64_t{fats} * layout.sectorsPerFat * sectorSize;
  volume.dataOffset = start + dataSector * sectorSize;
  volume.clusterSize = volume.sectorsPerCluster * sectorSize;
  return layout;
}

// The FAT's value for a cluster; none when its entry lies past the FAT.
std::optional<std::uint32_t> fatValue(const FatVolume& volume, std::uint32_t cluster) {
  // A FAT12 entry takes one and a half bytes, so two neighbours share a byte. Cluster 4 starts at
  // byte 6 and takes the low 12 bits of bytes 6 and 7; cluster 5 starts at byte 7 and takes the
  // high 12 bits of bytes 7 and 8.
  const std::size_t at = volume.fatBits == 12 ? cluster + cluster / 2 : std::size_t{cluster} * 2;
  // Two bytes are read for either width, so the second one must lie inside the FAT too.
  if (at + 1 >= volume.fat.size()) return std::nullopt;
  const std::uint32_t pair = le16(&volume.fat[at]);
  if (volume.fatBits == 16) return pair;
  return cluster % 2 == 0 ? pair & 0xFFF : pair >> 4;
}

// The same; throws when the entry lies past the FAT.
std::uint32_t fatEntry(const FatVolume& volume, std::uint32_t cluster, const std::string& what) {
  const std::optional<std::uint32_t> value = fatValue(volume, cluster);
  if (!value)
    badImage("the cluster chain of " + what + " leaves the FAT at cluster " + number(cluster));
  return *value;
}

// Follows the chain from first; wanted clusters, or up to its end when
// wanted is 0.
std::vector<std::uint32_t> followChain(const FatVolume& volume, std::uint32_t first,
                                       std::uint64_t wanted, const std::string& what,
                                       std::uint64_t fileSize) {
  // Cluster numbers start at 2, so 1221 clusters end at number 1222.
  const std::uint32_t last = volume.clusterCount + 1;
  // Values from this one up end a chain; the one just below marks a bad cluster.
  const std::uint32_t endMark = volume.fatBits == 12 ? 0xFF8 : 0xFFF8;
  const std::uint32_t badMark = endMark - 1;
  const std::string chain = "the cluster chain of " + what;
  // Indexed by cluster number, which leaves places 0 and 1 unused.
  std::vector<bool> visited(std::size_t{last} + 1);
  std::vector<std::uint32_t> clusters;
  std::uint32_t cluster = first;
  for (;;) {
    // This has to come before the lookup in visited, which has no bounds check of its own. It
    // covers the first cluster from the directory entry as well as values read from the FAT.
    if (cluster < 2 || cluster > last)
      badImage(chain + " holds cluster " + number(cluster) + ", outside 2 to " + number(last));
    // Without this a looping directory chain, followed with wanted 0, would never end.
    if (visited[cluster]) badImage(chain + " loops at cluster " + number(cluster));
    visited[cluster] = true;
    clusters.push_back(cluster);
    // A file's chain is left as soon as it is long enough, so the FAT entry of its last needed
    // cluster is not looked at and a longer chain is accepted. With wanted 0 this never matches,
    // because a cluster has just been added.
    if (clusters.size() == wanted) return clusters;
    const std::uint32_t next = fatEntry(volume, cluster, what);
    if (next >= endMark) {
      if (wanted == 0) return clusters;
      badImage(chain + " ends after " + number(clusters.size()) + " clusters, short of the " +
               number(wanted) + " that its " + number(fileSize) + " bytes need");
    }
    // Free and bad marks would also fail the range check in the next round; testing them here
    // gives the message that names the cluster whose entry holds the mark.
    if (next == 0)
      badImage(chain + " holds cluster " + number(cluster) + ", which the FAT marks free");
    if (next == badMark)
      badImage(chain + " holds cluster " + number(cluster) + ", which the FAT marks bad");
    cluster = next;
  }
}

// Joins the space-padded 8-byte name and 3-byte extension: "KVDATA  " and "Q8 " become
// "KVDATA.Q8". The bytes are not converted or changed in case.
std::string entryName(const std::uint8_t* entry) {
  std::string base(reinterpret_cast<const char*>(entry), 8);
  std::string extension(reinterpret_cast<const char*>(entry + 8), 3);
  // 0x05 stands for a first byte of 0xE5, which marks deleted entries.
  if (entry[0] == 0x05) base[0] = '\xE5';
  // For a field of nothing but spaces the search gives npos, and npos + 1 wraps to 0, so the whole
  // field is erased.
  base.erase(base.find_last_not_of(' ') + 1);
  extension.erase(extension.find_last_not_of(' ') + 1);
  return extension.empty() ? base : base + "." + extension;
}

// Reads entries until the end mark; true when the mark was met.
bool parseEntries(const std::vector<std::uint8_t>& bytes, std::vector<FatEntry>& entries) {
  // Found entries are appended to what the caller already has, so a directory can be parsed piece
  // by piece. A false result tells the caller to go on with the next piece.
  for (std::size_t at = 0; at + kEntrySize <= bytes.size(); at += kEntrySize) {
    const std::uint8_t* entry = &bytes[at];
    const std::uint8_t attributes = entry[0x0B];
    if (entry[0] == 0x00) return true;
    const bool longNamePart = (attributes & 0x3F) == 0x0F;
    if (entry[0] == 0xE5 || entry[0] == '.' || longNamePart || (attributes & 0x08) != 0) continue;
    entries.push_back(FatEntry{entryName(entry), (attributes & 0x10) != 0, le16(&entry[0x1A]),
                               le32(&entry[0x1C])});
  }
  return false;
}

// The root is the empty string and adds no slash, which gives the form of OwnedFile::path that
// checkOwnClusters compares with.
std::string pathIn(const std::string& directory, const std::string& name) {
  return directory.empty() ? name : directory + "/" + name;
}

// Reads the root directory's entries up to the end mark, a cluster's bytes
// at a time: a game disk's root holds a few entries in room for hundreds.
void readRootEntries(const ImageHandle& image, const Container& disk, const FatVolume& volume,
                     std::vector<FatEntry>& entries) {
  const std::uint64_t room = std::uint64_t{volume.rootEntries} * kEntrySize;
  // Cluster sizes are powers of two from 256 bytes up, so no 32-byte entry is split between two
  // reads. The last read is cut to the room left: 6144 bytes in clusters of 4096 are read as 4096
  // and 2048.
  for (std::uint64_t at = 0; at < room; at += volume.clusterSize) {
    const auto count = static_cast<std::size_t>(std::min(volume.clusterSize, room - at));
    if (parseEntries(readDisk(image, disk, volume.rootOffset + at, count), entries)) return;
  }
}

// Which clusters the data files hold and which ones the walk through the
// volume's other entries has claimed so far.
class ClusterOwners {
 public:
  // The files' clusters must lie in 2 to clusterCount + 1, as fileClusters returns them, because
  // they index ours_ unchecked. Two of the files sharing a cluster is reported right here, before
  // any directory is walked.
  ClusterOwners(const FatVolume& volume, const std::vector<OwnedFile>& files)
      : volume_(volume),
        files_(files),
        ours_(std::size_t{volume.clusterCount} + 2),
        claimed_(ours_.size()) {
    for (std::size_t k = 0; k < files.size(); ++k) {
      for (const std::uint32_t cluster : files[k].clusters) {
        if (ours_[cluster]) shared(k, cluster, files[holder(cluster)].path);
        ours_[cluster] = true;
      }
    }
  }

  // Claims the entry's chain up to its end, a cluster out of range or one
  // already claimed (by an entry whose chain from there was followed);
  // the clusters claimed, in chain order.
  std::vector<std::uint32_t> claim(const FatEntry& entry, const std::string& path) {
    const std::uint32_t last = volume_.clusterCount + 1;
    std::vector<std::uint32_t> claimed;
    // Free, bad and end marks all lie outside 2 to last.
    std::optional<std::uint32_t> cluster = entry.firstCluster;
    // The range is tested before claimed_ is indexed. Since a claimed cluster ends the loop, all
    // calls together take at most one step per cluster of the volume, even when chains join or
    // loop.
    while (cluster && *cluster >= 2 && *cluster <= last && !claimed_[*cluster]) {
      // Claims come from entries other than the data files' own, so meeting one of their clusters
      // means that it is shared.
      if (ours_[*cluster])
        shared(holder(*cluster), *cluster, entry.directory ? "directory " + path : path);
      claimed_[*cluster] = true;
      claimed.push_back(*cluster);
      // Uses fatValue and not fatEntry, so that a damaged chain of an unrelated file ends the
      // claim instead of throwing.
      cluster = fatValue(volume_, *cluster);
    }
    return claimed;
  }

 private:
  // The first data file that holds the cluster.
  std::size_t holder(std::uint32_t cluster) const {
    // The search has no end test: it may be called only for a cluster marked in ours_, which some
    // file is sure to hold.
    std::size_t k = 0;
    while (std::find(files_[k].clusters.begin(), files_[k].clusters.end(), cluster) ==
           files_[k].clusters.end())
      ++k;
    return k;
  }

  [[noreturn]] void shared(std::size_t file, std::uint32_t cluster, const std::string& other) {
    badImage("the cluster chain of " + files_[file].path + " shares cluster " + number(cluster) +
             " with " + other);
  }

  const FatVolume& volume_;
  const std::vector<OwnedFile>& files_;
  // Must stay declared before claimed_, whose size is taken from it during construction.
  std::vector<bool> ours_;
  std::vector<bool> claimed_;
};

}  // namespace

std::string bootSectorFault(const ImageHandle& image, const Container& disk, std::uint64_t start,
                            std::uint64_t room, const std::string& where) {
  return layoutOf(image, disk, start, room, where).fault;
}

FatVolume readFatVolume(const ImageHandle& image, const Container& disk, std::uint64_t start,
                        std::uint64_t room, const std::string& where) {
  Layout layout = layoutOf(image, disk, start, room, where);
  if (!layout.fault.empty()) badImage(layout.fault);
  FatVolume& volume = layout.volume;
  const std::uint64_t fatBytes = std::uint64_t{layout.sectorsPerFat} * volume.bytesPerSector;
  // The two extra bytes cover the rounding down and the second byte that fatValue reads. For 1221
  // FAT12 clusters this gives 1834 + 2 = 1836 bytes, and the entry of cluster 1222 uses bytes 1833
  // and 1834. If the FAT is shorter than that, fatBytes wins and fatValue gives none for clusters
  // past it.
  const std::uint64_t entryBytes =
      (std::uint64_t{volume.clusterCount} + 2) * static_cast<std::uint64_t>(volume.fatBits) / 8 + 2;
  volume.fat = readDisk(image, disk, volume.fatOffset,
                        static_cast<std::size_t>(std::min(fatBytes, entryBytes)));
  return volume;
}

std::vector<FatEntry> readDirectory(const ImageHandle& image, const Container& disk,
                                    const FatVolume& volume, const FatEntry* directory,
                                    const std::string& path) {
  std::vector<FatEntry> entries;
  // The root lies in its own fixed area and has no cluster chain.
  if (directory == nullptr) {
    readRootEntries(image, disk, volume, entries);
    return entries;
  }
  if (directory->firstCluster == 0) badImage("directory " + path + " has no first cluster");
  // The chain is followed to its end mark, with no size to go by, before the first entry is read.
  // A break in it is therefore reported even when the entries end earlier.
  const std::vector<std::uint32_t> clusters =
      followChain(volume, directory->firstCluster, 0, "directory " + path, 0);
  for (std::size_t i = 0; i < clusters.size(); ++i) {
    // Tested before each read. With clusters of 2048 bytes the limit of 2 MiB is reached at the
    // 1025th cluster.
    if (i * volume.clusterSize >= kMaxDirectoryEntries * kEntrySize)
      badImage("directory " + path + " has more than " + number(kMaxDirectoryEntries) + " entries");
    const std::vector<std::uint8_t> bytes = readDisk(image, disk, clusterStart(volume, clusters[i]),
                                                     static_cast<std::size_t>(volume.clusterSize));
    if (parseEntries(bytes, entries)) break;
  }
  return entries;
}

std::vector<std::uint32_t> fileClusters(const FatVolume& volume, const FatEntry& file,
                                        const std::string& path) {
  // An empty file needs no cluster, so its first cluster is not looked at.
  if (file.size == 0) return {};
  if (file.firstCluster == 0)
    badImage(path + " (" + number(file.size) + " bytes) has no first cluster");
  // Rounded up: 5000 bytes in clusters of 2048 need 3. The size is not 0 here, so wanted is at
  // least 1 and followChain does not take it as "up to the end".
  const std::uint64_t wanted = (file.size + volume.clusterSize - 1) / volume.clusterSize;
  return followChain(volume, file.firstCluster, wanted, path, file.size);
}

// Walks the directories with a list of unread ones instead of recursion, so deep nesting does not
// use up the stack. One is read through just the clusters that its claim newly took, so a
// directory reached again, or linked in a circle, is not read twice and the walk ends.
void checkOwnClusters(const ImageHandle& image, const Container& disk, const FatVolume& volume,
                      const std::vector<OwnedFile>& files) {
  ClusterOwners owners(volume, files);
  // Each file's own entry is passed over once.
  std::vector<bool> passed(files.size());
  // Paths are compared byte for byte, so they must be given as stored; otherwise a file's own
  // entry would be claimed and reported as sharing with itself. A second entry with the same path
  // is not passed over and goes through claim.
  const auto ownEntry = [&](const std::string& path) {
    for (std::size_t k = 0; k < files.size(); ++k) {
      if (passed[k] || files[k].path != path) continue;
      passed[k] = true;
      return true;
    }
    return false;
  };
  struct Unread {
    std::string path;
    std::vector<std::uint32_t> clusters;
  };
  std::vector<Unread> unread;
  std::vector<FatEntry> entries;
  readRootEntries(image, disk, volume, entries);
  std::string directory;
  for (;;) {
    for (const FatEntry& entry : entries) {
      const std::string path = pathIn(directory, entry.name);
      if (!entry.directory && ownEntry(path)) continue;
      // Called for files as well as directories: the check inside it is the point, and the
      // clusters returned matter just for directories.
      std::vector<std::uint32_t> claimed = owners.claim(entry, path);
      if (entry.directory && !claimed.empty()) unread.push_back({path, std::move(claimed)});
    }
    if (unread.empty()) return;
    // Moved out before pop_back destroys the element, since its path and clusters are needed
    // below.
    const Unread next = std::move(unread.back());
    unread.pop_back();
    // parseEntries appends, so the previous directory's entries have to go first.
    entries.clear();
    for (const std::uint32_t cluster : next.clusters)
      if (parseEntries(readDisk(image, disk, clusterStart(volume, cluster),
                                static_cast<std::size_t>(volume.clusterSize)),
                       entries))
        break;
    // Becomes the prefix of the entry paths in the next round.
    directory = next.path;
  }
}

// Cluster 2 is the first in the data area, so with clusters of 1024 bytes cluster 5 starts 3072
// bytes in. A number below 2 would wrap; followChain and claim do not return one.
std::uint64_t clusterStart(const FatVolume& volume, std::uint32_t cluster) {
  return volume.dataOffset + std::uint64_t{cluster - 2} * volume.clusterSize;
}

bool sameFatName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    const bool lead = (x >= 0x81 && x <= 0x9F) || (x >= 0xE0 && x <= 0xFC);
    // The second byte of a Shift-JIS character can have the value of an ASCII letter: 0x83 0x41
    // and 0x83 0x61 are different characters and must not match. A lead byte at the very end has
    // no partner and is compared as a single byte.
    if (lead && i + 1 < a.size()) {
      if (x != y || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    // Folds a to z by value, independent of the locale, and leaves other bytes alone.
    const auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
    if (upper(x) != upper(y)) return false;
  }
  return true;
}
