// Images whose headers or file systems do not hold together: each ends in
// its own message naming the image, never in a crash or a wrong file.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "console/os/files.h"
#include "console/os/runtime.h"
#include "storage/disk_image.h"
#include "storage/image_fixtures.h"
#include "support/temp_dir.h"

namespace {

// 256 KB of 512-byte sectors: 1 reserved, two FATs of 2 sectors, 4 of root
// directory, so 503 clusters from sector 9. KVDATA.Q8 (3000 bytes) takes
// clusters 2 to 7, the directory GAME cluster 8, GAME/SAVEDATA.Q8 (900
// bytes) clusters 9 and 10.
constexpr std::size_t kSector = 512;
// The root directory follows the reserved sector and the four FAT sectors, so it starts at byte
// 2560.
constexpr std::size_t kRoot = 5 * kSector;

// The recipe gives 512 sectors in all, and 64 root entries of 32 bytes fill exactly 4 sectors. The
// byte offsets, cluster numbers and messages in this file's cases all rest on these sizes and on
// the order of the files, so a change here means recomputing them; FaultFixture checks the main
// ones.
const std::string& faultVolume() {
  VolumeRecipe recipe;
  recipe.kilobytes = 256;
  recipe.rootEntries = 64;
  recipe.files = {{"KVDATA.Q8", patternBytes(3000, 7)}, {"GAME/SAVEDATA.Q8", patternBytes(900, 8)}};
  return fatVolume(recipe);
}

// Overwrites one 12-bit FAT entry. fat is the byte where the table starts in the volume, and value
// must fit in 12 bits, or it would spill into the neighbouring entry. Two entries share three
// bytes, so entry n starts at byte n * 3 / 2: cluster 3 is at fat + 4, cluster 4 at fat + 6.
void setFat12(std::string& volume, std::size_t fat, std::uint32_t cluster, std::uint32_t value) {
  const std::size_t at = fat + cluster + cluster / 2;
  std::uint32_t pair = static_cast<std::uint8_t>(volume[at]) |
                       static_cast<std::uint32_t>(static_cast<std::uint8_t>(volume[at + 1])) << 8;
  // An even cluster owns the low 12 bits of the pair and an odd one the high 12; the four bits
  // left over belong to the neighbour and are kept. Setting cluster 3 to 0xFFF keeps the low
  // nibble, which is the top of cluster 2's entry, and puts 0xFFF0 above it.
  pair = cluster % 2 == 0 ? (pair & 0xF000) | value : (pair & 0x000F) | value << 4;
  putLe16(volume, at, pair);
}

// The root entry of a name in the fault volume.
std::size_t rootEntry(const std::string& volume, const std::string& elevenBytes) {
  // Names are compared as the directory stores them: eight bytes and three, padded with spaces and
  // without the dot, as in "KVDATA  Q8 ".
  for (std::size_t at = kRoot; at < kRoot + 64 * 32; at += 32)
    if (volume.compare(at, 11, elevenBytes) == 0) return at;
  // Throwing keeps a case from patching some unrelated byte when the fixture's names change.
  throw std::runtime_error(elevenBytes + " is not in the root directory");
}

using Change = std::function<void(std::string&)>;

// Applies change to a copy, so that the volume faultVolume hands out by reference stays intact for
// the cases that follow.
std::string changedVolume(const Change& change) {
  std::string volume = faultVolume();
  change(volume);
  return volume;
}

// Here change works on the bare volume before the FDI header is put in front, so its offsets count
// from the boot sector. An empty Change is replaced by one that does nothing, since calling an
// empty std::function throws. With 8 sectors and 1 head the 262144 bytes make 64 cylinders, and
// the image is 266240 bytes with its 4096-byte header.
std::string fdi(const Change& change = {}) {
  return fdiImage(changedVolume(change ? change : [](std::string&) {}), {512, 8, 1}).bytes;
}

// A cylinder is 2 x 8 x 512 = 8192 bytes, so the volume takes 32 cylinders. The partition starts
// at cylinder 1, after the one that holds the partition table, which makes the 33 cylinders and
// 270336 bytes named in the messages.
HardDisk hardDisk() { return pc98HardDisk({faultVolume()}, {512, 8, 2}); }

// Unlike fdi, this changes the finished image: offsets count from the start of the HDI header, and
// the disk begins at byte 4096.
std::string hdiChanged(const Change& change) {
  std::string bytes = hdiImage(hardDisk()).bytes;
  change(bytes);
  return bytes;
}

// The first partition entry of the HDI fixture: header, then the table in
// the disk's second sector.
constexpr std::size_t kHdiEntry = 4096 + 512;

// The change sees the finished D88 image, where every sector has its own 16-byte header. The 512
// sectors of the volume fill 64 tracks of 8.
std::string d88Changed(const Change& change) {
  std::string bytes = d88Image(faultVolume(), {512, 8, 2}).bytes;
  change(bytes);
  return bytes;
}

// Tracks are stored last first: track 0 is the last, from this byte, with
// its sectors as R 1 3 5 7 2 4 6 8.
constexpr std::size_t kD88Track0 = 0x2B0 + 63 * 8 * (16 + 512);
// The 688-byte header and 512 sectors of 528 bytes each: 271024 bytes.
constexpr std::size_t kD88Size = 0x2B0 + 64 * 8 * (16 + 512);

// One damaged image and the exact message it must end in. The image is a function rather than a
// string because the table is built when the tests are registered, before REQUIRE_IMAGE_TOOLS has
// had a chance to run; the volume must be made only inside the test.
struct FaultCase {
  const char* name;
  const char* fileName;
  std::function<std::string()> image;
  std::string message;  // after "FILE: "
  // The names to look for. A case overrides them when the fault shows only if two files are looked
  // for together.
  std::vector<std::string> names = {"kvdata.q8"};
};

// Builds the table from small helpers that turn a Change into an image function. They differ in
// what the Change receives: fdiWith, hdi, d88 and nhd pass the whole container, bootSector passes
// the volume alone.
std::vector<FaultCase> faultCases() {
  const auto fdiWith = [](Change change) {
    // The change is captured by value because the returned function runs long after faultCases has
    // returned.
    return [change] {
      std::string bytes = fdi();
      change(bytes);
      return bytes;
    };
  };
  // Also serves for faults in the root directory and the FAT, since the change may touch any byte
  // of the volume.
  const auto bootSector = [](Change change) { return [change] { return fdi(change); }; };
  // Sets one entry in the first FAT, which starts at sector 1; the second copy keeps its old
  // value. KVDATA.Q8 runs through clusters 2 to 7, so fat(4, 2) makes the chain 2, 3, 4, 2, and
  // fat(3, 0xFFF) ends it after clusters 2 and 3.
  const auto fat = [](std::uint32_t cluster, std::uint32_t value) {
    return [cluster, value] {
      return fdi([&](std::string& v) { setFat12(v, kSector, cluster, value); });
    };
  };
  const auto hdi = [](Change change) { return [change] { return hdiChanged(change); }; };
  const auto d88 = [](Change change) { return [change] { return d88Changed(change); }; };
  // The NHD header is 512 bytes long, so the same disk gives an image of 512 + 270336 = 270848
  // bytes.
  const auto nhd = [](Change change) {
    return [change] {
      std::string bytes = nhdImage(hardDisk()).bytes;
      change(bytes);
      return bytes;
    };
  };
  // A case must get past the checks that come before the one it is about, so it leaves other
  // fields consistent. The numbers in the messages follow from the fixture: 600 sectors of 512
  // bytes are 307200, more than the disk's 262144; FATs of 300 sectors give 1 + 2 x 300 + 4 = 605
  // sectors, more than the volume's 512; a partition that ends in cylinder 1, where it starts,
  // holds one cylinder of 8192 bytes.
  return {
      // Containers.
      {"Empty", "e.img", [] { return std::string(); }, "the image is empty"},
      {"NothingKnown", "z.img", [] { return std::string(4096, '\0'); },
       "no FDI, HDI, NHD or D88 header, and no FAT file system at its start (FAT boot sector: "
       "bytes per sector 0 is not 256, 512, 1024 or 2048)"},
      {"FdiShorterThanHeader", "f.fdi", [] { return std::string(20, '\0'); },
       "FDI header: the image (20 bytes) is shorter than the 32-byte header"},
      {"FdiHeaderSizeSmall", "f.fdi", fdiWith([](std::string& b) { putLe32(b, 8, 16); }),
       "FDI header: header size 16 is smaller than the 32-byte header"},
      {"FdiHeaderSizePastEnd", "f.fdi", fdiWith([](std::string& b) { putLe32(b, 8, 300000); }),
       "FDI header: header size 300000 runs past the end of the image (266240 bytes)"},
      {"FdiSectorSize", "f.fdi", fdiWith([](std::string& b) { putLe32(b, 16, 300); }),
       "FDI header: sector size 300 is not 256, 512, 1024 or 2048"},
      {"FdiNoHeads", "f.fdi", fdiWith([](std::string& b) { putLe32(b, 24, 0); }),
       "FDI header: the geometry (64 cylinders x 0 heads x 8 sectors) holds no sector"},
      {"FdiDataSizeDisagrees", "f.fdi", fdiWith([](std::string& b) { putLe32(b, 12, 1000); }),
       "FDI header: data size 1000 disagrees with the geometry (64 cylinders x 1 heads x 8 "
       "sectors x 512 bytes = 262144 bytes)"},
      {"FdiCutShort", "f.fdi", fdiWith([](std::string& b) { b.resize(b.size() - 512); }),
       "FDI header: the disk (262144 bytes from byte 4096) runs past the end of the image "
       "(265728 bytes)"},
      {"HdiDataSizeDisagrees", "h.hdi", hdi([](std::string& b) { putLe32(b, 12, 1000); }),
       "HDI header: data size 1000 disagrees with the geometry (33 cylinders x 2 heads x 8 "
       "sectors x 512 bytes = 270336 bytes)"},
      {"NhdShorterThanHeader", "n.nhd", [] { return std::string(100, '\0'); },
       "NHD header: the image (100 bytes) is shorter than the 512-byte header"},
      {"NhdSignature", "n.nhd", nhd([](std::string& b) { b[0] = 'X'; }),
       "NHD header: no T98HDDIMAGE.R0 signature at its start"},
      {"NhdHeaderSizeSmall", "n.nhd", nhd([](std::string& b) { putLe32(b, 0x110, 256); }),
       "NHD header: header size 256 is smaller than the 512-byte header"},
      {"NhdSectorSize", "n.nhd", nhd([](std::string& b) { putLe16(b, 0x11C, 4096); }),
       "NHD header: sector size 4096 is not 256, 512, 1024 or 2048"},
      {"NhdPastEnd", "n.nhd", nhd([](std::string& b) { putLe32(b, 0x114, 34); }),
       "NHD header: the disk (34 cylinders x 2 heads x 8 sectors x 512 bytes = 278528 bytes "
       "from byte 512) runs past the end of the image (270848 bytes)"},
      {"D88DiskSizeSmall", "d.d88", d88([](std::string& b) { putLe32(b, 0x1C, 100); }),
       "D88 header: disk size 100 is smaller than the 688-byte header"},
      {"D88DiskSizePastEnd", "d.d88", d88([](std::string& b) { putLe32(b, 0x1C, 300000); }),
       "D88 header: disk size 300000 runs past the end of the image (" + std::to_string(kD88Size) +
           " bytes)"},
      {"D88TrackPastEnd", "d.d88", d88([](std::string& b) { putLe32(b, 0x20 + 4 * 5, 300000); }),
       "D88 track 5 starts at byte 300000, past the disk's end (" + std::to_string(kD88Size) +
           " bytes)"},
      {"D88TracksOverlap", "d.d88", d88([](std::string& b) { putLe32(b, 0x24, kD88Track0); }),
       "D88 track 1 starts at byte " + std::to_string(kD88Track0) + ", inside track 0"},
      {"D88SectorDataPastEnd", "d.d88", d88([](std::string& b) {
         // Track 0 is stored last, so the cut falls in the data of its last stored sector, R 8.
         // The message counts stored sectors from 0 and calls it sector 7.
         b.resize(b.size() - 100);
         // The disk size in the header has to shrink with the image; otherwise the check of that
         // size against the image's end would report first, as in D88DiskSizePastEnd.
         putLe32(b, 0x1C, static_cast<std::uint32_t>(b.size()));
       }),
       "D88 track 0: sector 7's data runs past the disk's end (" + std::to_string(kD88Size - 100) +
           " bytes)"},
      {"D88SectorTwice", "d.d88", d88([](std::string& b) { b[kD88Track0 + 528 + 2] = 1; }),
       "D88: sector C 0 H 0 R 1 is stored twice"},
      {"D88NoFirstSector", "d.d88", d88([](std::string& b) { b[kD88Track0 + 2] = 9; }),
       "D88: no sector C 0 H 0 R 1, the disk's first sector"},
      // The FAT's second sector is C 0 H 0 R 3, the second one stored.
      {"D88MissingSector", "d.d88", d88([](std::string& b) { b[kD88Track0 + 528 + 2] = 9; }),
       "D88: the disk has no sector C 0 H 0 R 3 (sector 2)"},
      // The PC-98 partition table.
      {"DiskTooSmallForTable", "h.hdi",
       [] {
         // A 32-byte header and a disk of a single 256-byte sector. The partition table belongs in
         // the second sector, which this disk does not have.
         std::string bytes(32 + 256, '\0');
         // Data size and sector size are both 256 and the three geometry counts are 1, so the
         // header agrees with itself (1 x 1 x 1 x 256) and the table is the first thing to fail.
         for (const std::size_t at : {12u, 16u}) putLe32(bytes, at, 256);
         for (const std::size_t at : {20u, 24u, 28u}) putLe32(bytes, at, 1);
         putLe32(bytes, 8, 32);
         return bytes;
       },
       "the disk (256 bytes) is too small for a partition table"},
      {"TableEmpty", "h.hdi", hdi([](std::string& b) { b[kHdiEntry] = 0; }),
       "no FAT file system at the disk's start (FAT boot sector: bytes per sector 0 is not 256, "
       "512, 1024 or 2048), and its partition table lists no partition"},
      {"PartitionPastEnd", "h.hdi", hdi([](std::string& b) { putLe16(b, kHdiEntry + 14, 40); }),
       "partition 1 runs past the end of the disk: it ends at cylinder 40, the disk has 33"},
      {"PartitionSector", "h.hdi", hdi([](std::string& b) { b[kHdiEntry + 8] = 8; }),
       "partition 1 starts at sector 8, but a track has 8 sectors"},
      {"PartitionHead", "h.hdi", hdi([](std::string& b) { b[kHdiEntry + 9] = 2; }),
       "partition 1 starts at head 2, but the disk has 2 heads"},
      {"PartitionEndsBeforeStart", "h.hdi",
       hdi([](std::string& b) { putLe16(b, kHdiEntry + 14, 0); }),
       "partition 1 ends at cylinder 0, before it starts (cylinder 1)"},
      {"PartitionSmallerThanVolume", "h.hdi",
       hdi([](std::string& b) { putLe16(b, kHdiEntry + 14, 1); }),
       "partition 1: FAT boot sector: the file system (262144 bytes) is larger than the "
       "partition (8192 bytes)"},
      {"PartitionWithoutFat", "h.hdi",
       hdi([](std::string& b) { b.replace(4096 + 8192, 512, 512, '\0'); }),
       "partition 1: FAT boot sector: bytes per sector 0 is not 256, 512, 1024 or 2048"},
      // The boot sector.
      {"BytesPerSector", "f.fdi", bootSector([](std::string& v) { putLe16(v, 0x0B, 700); }),
       "FAT boot sector: bytes per sector 700 is not 256, 512, 1024 or 2048"},
      {"SectorsPerCluster", "f.fdi", bootSector([](std::string& v) { v[0x0D] = 3; }),
       "FAT boot sector: sectors per cluster 3 is not a power of two from 1 to 128"},
      {"NoReservedSector", "f.fdi", bootSector([](std::string& v) { putLe16(v, 0x0E, 0); }),
       "FAT boot sector: no reserved sector for the boot sector"},
      {"NoFat", "f.fdi", bootSector([](std::string& v) { v[0x10] = 0; }),
       "FAT boot sector: no FAT"},
      {"MediaByte", "f.fdi", bootSector([](std::string& v) { v[0x15] = 0x12; }),
       "FAT boot sector: media byte 0x12 is not one of FAT"},
      {"Fat32", "f.fdi", bootSector([](std::string& v) { putLe16(v, 0x16, 0); }),
       "FAT boot sector: 0 sectors per FAT: a FAT32 file system, which is not supported"},
      {"NoRootEntries", "f.fdi", bootSector([](std::string& v) { putLe16(v, 0x11, 0); }),
       "FAT boot sector: no root directory entries"},
      {"NoSectors", "f.fdi", bootSector([](std::string& v) { putLe16(v, 0x13, 0); }),
       "FAT boot sector: the volume has no sectors"},
      {"LargerThanDisk", "f.fdi", bootSector([](std::string& v) { putLe16(v, 0x13, 600); }),
       "FAT boot sector: the file system (307200 bytes) is larger than the disk (262144 bytes)"},
      {"NoCluster", "f.fdi", bootSector([](std::string& v) { putLe16(v, 0x16, 300); }),
       "FAT boot sector: the FATs and the root directory (605 sectors) leave no cluster in the "
       "volume's 512 sectors"},
      // Cluster chains.
      {"ChainLoops", "f.fdi", fat(4, 2), "the cluster chain of KVDATA.Q8 loops at cluster 2"},
      {"ChainEndsEarly", "f.fdi", fat(3, 0xFFF),
       "the cluster chain of KVDATA.Q8 ends after 2 clusters, short of the 6 that its 3000 bytes "
       "need"},
      {"ChainMeetsFree", "f.fdi", fat(3, 0),
       "the cluster chain of KVDATA.Q8 holds cluster 3, which the FAT marks free"},
      {"ChainMeetsBad", "f.fdi", fat(3, 0xFF7),
       "the cluster chain of KVDATA.Q8 holds cluster 3, which the FAT marks bad"},
      {"ChainOutOfRange", "f.fdi", fat(3, 0xFF0),
       "the cluster chain of KVDATA.Q8 holds cluster 4080, outside 2 to 504"},
      {"FirstClusterOutOfRange", "f.fdi",
       bootSector([](std::string& v) { putLe16(v, rootEntry(v, "KVDATA  Q8 ") + 0x1A, 1); }),
       "the cluster chain of KVDATA.Q8 holds cluster 1, outside 2 to 504"},
      {"NoFirstCluster", "f.fdi",
       bootSector([](std::string& v) { putLe16(v, rootEntry(v, "KVDATA  Q8 ") + 0x1A, 0); }),
       "KVDATA.Q8 (3000 bytes) has no first cluster"},
      {"DirectoryLoops", "f.fdi", fat(8, 8),
       "the cluster chain of directory GAME loops at cluster 8"},
      // KVDATA.Q8's sixth cluster taken from another entry's chain.
      {"SharesAClusterWithAFile", "f.fdi", fat(6, 9),
       "the cluster chain of KVDATA.Q8 shares cluster 9 with GAME/SAVEDATA.Q8"},
      {"SharesAClusterWithADirectory", "f.fdi", fat(6, 8),
       "the cluster chain of KVDATA.Q8 shares cluster 8 with directory GAME"},
      {"TwoFilesShareACluster",
       "f.fdi",
       fat(6, 9),
       "the cluster chain of GAME/SAVEDATA.Q8 shares cluster 9 with KVDATA.Q8",
       {"kvdata.q8", "GAME/SAVEDATA.Q8"}},
      // A FAT of one sector (341 entries) where the other one was, so that
      // the directory stays in place; the chain goes on past its end.
      {"ChainLeavesFat", "f.fdi", bootSector([](std::string& v) {
         // Three reserved sectors and two FATs of one sector still put the root directory at
         // sector 5. The first FAT is now read from sector 3, where the second copy used to start,
         // so the new link has to be written there.
         putLe16(v, 0x0E, 3);
         putLe16(v, 0x16, 1);
         // Entry 400 would lie at byte 600 of a 512-byte FAT. The number is still within 2 to 504,
         // so it is the FAT's end that stops the chain and not the range check.
         setFat12(v, 3 * kSector, 2, 400);
       }),
       "the cluster chain of KVDATA.Q8 leaves the FAT at cluster 400"},
  };
}

// Failures name the case, not its bytes.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class BrokenImage : public testing::TestWithParam<FaultCase> {};

// Looks for the case's names in its image and expects an ImageError whose whole text matches,
// image name included. Another type of exception escapes the catch and fails the test as well.
TEST_P(BrokenImage, EndsInItsMessage) {
  REQUIRE_IMAGE_TOOLS();
  const FaultCase& c = GetParam();
  const TempDir dir;
  // The image is built here, after the check for the tools, because the fixtures need them.
  writeFileBytes(c.fileName, c.image());
  try {
    findImageFiles(c.fileName, c.names, {});
    ADD_FAILURE() << "the image was read";
  } catch (const ImageError& error) {
    EXPECT_EQ(error.what(), std::string(c.fileName) + ": " + c.message);
    // 0 marks a fault in the image's content; failed system calls carry a code of their own, as
    // ReportsMissingFilesAndFailedCalls shows.
    EXPECT_EQ(error.ioCode, 0);
  }
}

// GoogleTest makes this part of the test's name, so case names must be unique and hold only
// letters, digits and underscores.
std::string faultName(const testing::TestParamInfo<FaultCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Faults, BrokenImage, testing::ValuesIn(faultCases()), faultName);

// The fixture is what the table above takes it for.
TEST(FaultFixture, HasTheLayoutTheCasesAssume) {
  REQUIRE_IMAGE_TOOLS();
  const std::string& volume = faultVolume();
  ASSERT_EQ(volume.size(), 256u * 1024);
  // The low byte of a 16-bit field; it is enough for a count this small.
  EXPECT_EQ(volume[0x16], 2) << "sectors per FAT";
  const std::size_t kvdata = rootEntry(volume, "KVDATA  Q8 ");
  const std::size_t game = rootEntry(volume, "GAME       ");
  // The first cluster is at byte 0x1A of a directory entry, the same field that the
  // FirstClusterOutOfRange and NoFirstCluster cases overwrite.
  EXPECT_EQ(volume[kvdata + 0x1A], 2);
  EXPECT_EQ(volume[game + 0x1A], 8);
  const TempDir dir;
  writeFileBytes("f.fdi", fdi());
  const std::vector<ImageFile> files = findImageFiles("f.fdi", {"KVDATA.Q8"}, {});
  // Clusters 2 to 7 follow one another on the disk, so they come back as a single extent. It
  // starts after the FDI header at sector 9, image byte 8704, and ends with the file's 3000 bytes,
  // not with its last cluster.
  EXPECT_EQ(files[0].extents, (std::vector<ImageExtent>{{0, 4096 + 9 * kSector, 3000}}));
  const ImageFile save = findImageFiles("f.fdi", {"GAME/SAVEDATA.Q8"}, {}).front();
  // Cluster 9 lies at sector 9 + (9 - 2) = 16.
  EXPECT_EQ(save.extents, (std::vector<ImageExtent>{{0, 4096 + 16 * kSector, 900}}));
}

// Damage that touches no cluster of the file leaves it readable, and the
// walk through every directory ends even where the directories form a
// cycle.
TEST(ImageReading, DamageElsewhereLeavesTheFileReadable) {
  REQUIRE_IMAGE_TOOLS();
  // Finds a file's entry in GAME, whose only cluster, 8, is sector 15. The entries "." and ".."
  // take the first 64 bytes, so the first file must be right behind them; a match elsewhere, or
  // none, means the fixture has changed.
  const auto gameEntry = [](std::string& v, const std::string& elevenBytes) {
    const std::size_t at = v.find(elevenBytes, 15 * kSector);
    if (at != 15 * kSector + 64) throw std::runtime_error(elevenBytes + " is not in GAME");
    return at;
  };
  // The first change makes the chain of GAME/SAVEDATA.Q8 run 9, 10, 9 without end. KVDATA.Q8 has
  // no cluster in common with either kind of damage.
  const struct {
    const char* name;
    Change change;
  } cases[] = {
      {"a chain that loops", [](std::string& v) { setFat12(v, kSector, 10, 9); }},
      {"a directory holding its parent",
       [&](std::string& v) {
         const std::size_t entry = gameEntry(v, "SAVEDATAQ8 ");
         // Attribute 0x10 turns the file's entry into a directory, and first cluster 8 is GAME's
         // own. Going down into it leads back to GAME, so a walk that did not notice directories
         // already visited would never end.
         v[entry + 0x0B] = 0x10;
         putLe16(v, entry + 0x1A, 8);
       }},
  };
  const TempDir dir;
  for (const auto& c : cases) {
    writeFileBytes("f.fdi", fdi(c.change));
    const std::vector<ImageFile> files = findImageFiles("f.fdi", {"kvdata.q8"}, {});
    // The same extent as in the undamaged fixture.
    EXPECT_EQ(files[0].extents, (std::vector<ImageExtent>{{0, 4096 + 9 * kSector, 3000}}))
        << c.name;
  }
}

// Errors from the operating system must reach the caller as an ImageError with the system's own
// text and a matching ioCode, both when opening and when reading.
TEST(ImageReading, ReportsMissingFilesAndFailedCalls) {
  REQUIRE_IMAGE_TOOLS();
  const TempDir dir;
  try {
    findImageFiles("missing.hdi", {"kvdata.q8"}, {});
    ADD_FAILURE() << "a missing image was read";
  } catch (const ImageError& error) {
    EXPECT_STREQ(error.what(), "missing.hdi: cannot open the image: No such file or directory");
    EXPECT_EQ(error.ioCode, kIoNotFound);
  }

  writeFileBytes("f.fdi", fdi());
  // The image on disk is whole; only the replaced pread fails. errno has to be set as the real
  // call would, since the message's "Input/output error" comes from it.
  systemCalls.pread = [](int, void*, std::size_t, off_t) -> ssize_t {
    errno = EIO;
    return -1;
  };
  try {
    findImageFiles("f.fdi", {"kvdata.q8"}, {});
    ADD_FAILURE() << "a failing read went unnoticed";
  } catch (const ImageError& error) {
    EXPECT_STREQ(error.what(), "f.fdi: cannot read the image at byte 0: Input/output error");
    EXPECT_EQ(error.ioCode, kIoHardwareFailure);
  }
  // systemCalls outlives this test, so the real calls must be back before later tests read files.
  systemCalls = realSystemCalls();
}

// A file found, then the image changed under it: reads past the file or
// past the image's new end are refused.
TEST(ImageReading, RefusesRangesPastTheFileOrTheImage) {
  REQUIRE_IMAGE_TOOLS();
  const TempDir dir;
  std::string bytes = fdi();
  writeFileBytes("f.fdi", bytes);
  const ImageFile file = findImageFiles("f.fdi", {"kvdata.q8"}, {}).front();
  char buffer[20];
  try {
    // Bytes 2990 to 3010 cross the file's end at 3000 although the image itself goes on, so the
    // limit that counts here is the file's size.
    readImageFile(file, 2990, buffer, sizeof buffer);
    ADD_FAILURE() << "a range past the file was read";
  } catch (const ImageError& error) {
    EXPECT_STREQ(error.what(), "f.fdi:KVDATA.Q8: bytes 2990 to 3010 lie past its end (3000 bytes)");
  }
  // Cuts the image to 9704 bytes, which leaves the first 1000 bytes of KVDATA.Q8. The ImageFile
  // found earlier still describes all 3000.
  bytes.resize(4096 + 9 * kSector + 1000);
  writeFileBytes("f.fdi", bytes);
  try {
    // The range fits the file's recorded size, so only the image's present length can refuse it.
    // File byte 990 is image byte 8704 + 990 = 9694, and this message counts in image bytes,
    // unlike the one above.
    readImageFile(file, 990, buffer, sizeof buffer);
    ADD_FAILURE() << "a range past the image was read";
  } catch (const ImageError& error) {
    EXPECT_STREQ(error.what(),
                 "f.fdi:KVDATA.Q8: bytes 9694 to 9714 lie past the end of the image (9704 bytes)");
    EXPECT_EQ(error.ioCode, kIoShortRead);
  }
}

}  // namespace
