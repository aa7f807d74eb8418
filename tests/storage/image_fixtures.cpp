// Building the test images: mkfs.fat and mcopy in a scratch directory, and
// our own wrapping of the volume's bytes in each container.
#include "storage/image_fixtures.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "support/temp_dir.h"

namespace {

// The tool's full name: mkfs.fat lives in sbin, which a user's PATH may lack.
std::string toolPath(const std::string& tool) {
  // An unset PATH counts as empty. The two sbin directories go at the end, so a tool found in the
  // user's own PATH wins over the one there.
  const char* path = std::getenv("PATH");
  std::string directories = std::string(path != nullptr ? path : "") + ":/usr/sbin:/sbin";
  std::size_t at = 0;
  // Each turn tests the piece from at to the next colon. For the last piece find gives npos, which
  // min cuts to the string's size, so at then becomes size + 1 and the loop ends. An empty piece,
  // as between two colons, has colon equal to at and is skipped.
  while (at <= directories.size()) {
    const std::size_t colon = std::min(directories.find(':', at), directories.size());
    const std::string candidate = directories.substr(at, colon - at) + "/" + tool;
    if (colon > at && access(candidate.c_str(), X_OK) == 0) return candidate;
    at = colon + 1;
  }
  return "";
}

// A directory of its own for one build, removed with everything in it.
class Scratch {
 public:
  Scratch() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rosteredit-image-XXXXXX").string();
    // mkdtemp replaces the six X in pattern itself, so afterwards pattern is the path of the new
    // directory.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~Scratch() {
    // With an error_code remove_all reports a failure there instead of throwing, which a
    // destructor must not do while another exception is under way.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the directory while the other object still uses it.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::string file(const std::string& name) const { return path_ + "/" + name; }

  // Runs a command of the image tools in the directory; throws with its output when it fails.
  void run(const std::string& command) const {
    // The shell splits the command, so callers put their own quotes around paths inside the
    // volume. The log's name is relative and lands in the scratch directory because of the cd in
    // front; each command overwrites the log of the one before.
    const std::string line = "cd '" + path_ + "' && MTOOLS_SKIP_CHECK=1 " + command + " >log 2>&1";
    if (std::system(line.c_str()) != 0)
      throw std::runtime_error(command + " failed: " + readFileBytes(file("log")));
  }

 private:
  std::string path_;
};

// Key of the cache in fatVolume. Each field of the recipe goes in, file contents included; a field
// added to VolumeRecipe must be added here too, or two different recipes would share one volume.
// The default recipe gives "512/12/1440/1/224/0xF0".
std::string recipeKey(const VolumeRecipe& recipe) {
  std::string key = std::to_string(recipe.sectorSize) + "/" + std::to_string(recipe.fatBits) + "/" +
                    std::to_string(recipe.kilobytes) + "/" +
                    std::to_string(recipe.sectorsPerCluster) + "/" +
                    std::to_string(recipe.rootEntries) + "/" + recipe.media;
  for (const FixtureFile& file : recipe.files)
    key += "|" + file.path + (file.temporary ? "~" : "") + ":" + file.bytes;
  return key;
}

std::string buildVolume(const VolumeRecipe& recipe) {
  const Scratch scratch;
  // With -C mkfs.fat creates the file itself, its size given last in 1024-byte blocks; --invariant
  // keeps the time and random values out, so equal recipes give equal file systems before the
  // files are copied in.
  scratch.run(toolPath("mkfs.fat") + " -C -S " + std::to_string(recipe.sectorSize) + " -F " +
              std::to_string(recipe.fatBits) + " -s " + std::to_string(recipe.sectorsPerCluster) +
              " -f 2 -R 1 -r " + std::to_string(recipe.rootEntries) + " -M " + recipe.media +
              " --invariant vol.img " + std::to_string(recipe.kilobytes));
  // mmd and mdel are run from the directory in which mcopy was found.
  const std::string mtools = std::filesystem::path(toolPath("mcopy")).parent_path().string() + "/";
  std::vector<std::string> made;
  std::string pendingDelete;
  for (const FixtureFile& file : recipe.files) {
    // Makes the parents from the top down: "GAME/DEEP/SAVEDATA.Q8" makes GAME, then GAME/DEEP. A
    // path without a slash makes none.
    for (std::size_t slash = file.path.find('/'); slash != std::string::npos;
         slash = file.path.find('/', slash + 1)) {
      const std::string directory = file.path.substr(0, slash);
      // The list lasts over all files, so a directory shared by two of them is made once.
      if (std::find(made.begin(), made.end(), directory) != made.end()) continue;
      scratch.run(mtools + "mmd -i vol.img '::" + directory + "'");
      made.push_back(directory);
    }
    writeFileBytes(scratch.file("in.bin"), file.bytes);
    scratch.run(mtools + "mcopy -i vol.img in.bin '::" + file.path + "'");
    // The deletion lags one file behind. With A temporary, then B and C, the order is copy A, copy
    // B, delete A, copy C. A temporary file at the end of the list stays in the volume, since no
    // later turn deletes it.
    if (!pendingDelete.empty()) scratch.run(mtools + "mdel -i vol.img '::" + pendingDelete + "'");
    pendingDelete = file.temporary ? file.path : "";
  }
  return readFileBytes(scratch.file("vol.img"));
}

// For containers that keep the disk in one piece behind a header. With a header of 4096 bytes and
// sectors of 512 the offsets are 4096, 4608, 5120 and so on. sectorSize must not be zero, or the
// loop would not advance.
WrappedImage linearImage(std::string bytes, std::uint64_t headerSize, std::uint64_t diskSize,
                         std::uint32_t sectorSize, std::vector<std::uint64_t> volumeStarts) {
  WrappedImage wrapped;
  wrapped.bytes = std::move(bytes);
  wrapped.sectorSize = sectorSize;
  wrapped.headerSize = headerSize;
  for (std::uint64_t at = 0; at < diskSize; at += sectorSize)
    wrapped.sectorOffsets.push_back(headerSize + at);
  wrapped.volumeStarts = std::move(volumeStarts);
  return wrapped;
}

std::uint32_t floppyCylinders(const std::string& volume, const Geometry& g) {
  // Widening the first factor makes the whole product 64 bits wide.
  const std::uint64_t cylinder = std::uint64_t{g.sectorSize} * g.sectorsPerTrack * g.heads;
  // The header can only state whole cylinders. A volume of 1474560 bytes with 18 sectors of 512
  // and 2 heads has cylinders of 18432 bytes, so 80 of them.
  if (volume.size() % cylinder != 0)
    throw std::runtime_error("the volume is not a whole number of cylinders");
  return static_cast<std::uint32_t>(volume.size() / cylinder);
}

// The header that FDI and HDI share.
std::string fdiHeader(std::uint32_t type, std::uint64_t diskSize, const Geometry& g,
                      std::uint32_t cylinders) {
  std::string header(4096, '\0');
  putLe32(header, 4, type);
  // This field repeats the header's own length and must change together with it.
  putLe32(header, 8, 4096);
  putLe32(header, 12, static_cast<std::uint32_t>(diskSize));
  putLe32(header, 16, g.sectorSize);
  putLe32(header, 20, g.sectorsPerTrack);
  putLe32(header, 24, g.heads);
  putLe32(header, 28, cylinders);
  return header;
}

}  // namespace

std::string missingImageTool() {
  // The first tool in this order that toolPath cannot find is the one named.
  for (const char* tool : {"mkfs.fat", "mcopy", "mmd", "mdel"})
    if (toolPath(tool).empty()) return tool;
  return "";
}

bool runningUnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && (std::string(ci) == "true" || std::string(ci) == "1");
}

const std::string& fatVolume(const VolumeRecipe& recipe) {
  // Lives until the process ends. Inserting into a std::map does not move its other elements, so a
  // test may hold the references to several volumes at once. When buildVolume throws, nothing is
  // stored and the next call tries again.
  static std::map<std::string, std::string> built;
  const std::string key = recipeKey(recipe);
  const auto found = built.find(key);
  if (found != built.end()) return found->second;
  return built.emplace(key, buildVolume(recipe)).first->second;
}

std::string fileFromVolume(const std::string& volume, const std::string& path) {
  const Scratch scratch;
  writeFileBytes(scratch.file("vol.img"), volume);
  // Reading back through mcopy checks the volume with a reader that is independent of the code
  // under test.
  scratch.run(toolPath("mcopy") + " -n -i vol.img '::" + path + "' out.bin");
  return readFileBytes(scratch.file("out.bin"));
}

std::string diskInside(const WrappedImage& wrapped, const std::string& image) {
  std::string disk;
  disk.reserve(wrapped.sectorOffsets.size() * wrapped.sectorSize);
  // The offsets are in disk order, so the sectors come out in sequence even from a D88 image that
  // stores them shuffled. An offset beyond the end of image makes substr throw.
  for (const std::uint64_t offset : wrapped.sectorOffsets)
    disk += image.substr(static_cast<std::size_t>(offset), wrapped.sectorSize);
  return disk;
}

std::string volumeInside(const WrappedImage& wrapped, const std::string& image, std::size_t volume,
                         std::uint64_t volumeSize) {
  // volumeSize cuts off the padding and any volumes behind this one; at throws when there is no
  // such volume.
  return diskInside(wrapped, image)
      .substr(static_cast<std::size_t>(wrapped.volumeStarts.at(volume)),
              static_cast<std::size_t>(volumeSize));
}

WrappedImage rawImage(const std::string& volume) {
  // Without a header the image is the disk; 512 is just the step of the sector map, whatever
  // sector size the volume has.
  return linearImage(volume, 0, volume.size(), 512, {0});
}

WrappedImage fdiImage(const std::string& volume, const Geometry& g) {
  const std::string header = fdiHeader(0x90, volume.size(), g, floppyCylinders(volume, g));
  return linearImage(header + volume, header.size(), volume.size(), g.sectorSize, {0});
}

HardDisk pc98HardDisk(const std::vector<std::string>& volumes, const Geometry& g) {
  HardDisk disk;
  disk.geometry = g;
  const std::uint64_t cylinderBytes = std::uint64_t{g.sectorSize} * g.sectorsPerTrack * g.heads;
  // Cylinder 0 is kept for the IPL and the partition table, so the first volume starts at cylinder
  // 1.
  disk.bytes.assign(static_cast<std::size_t>(cylinderBytes), '\0');
  // A stand-in for the IPL: a jump and its name, never a BPB.
  disk.bytes.replace(0, 8, "\xEB\x0A\x90\x90IPL1", 8);
  std::uint32_t cylinder = 1;
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    // Rounds up. With 8 sectors of 512 and 2 heads a cylinder has 8192 bytes: a volume of 262144
    // bytes takes 32 cylinders, one byte more would take 33.
    const auto cylinders =
        static_cast<std::uint32_t>((volumes[i].size() + cylinderBytes - 1) / cylinderBytes);
    // Entries of 32 bytes from the second sector on: 512, 544, 576 with 512-byte sectors.
    const std::size_t entry = g.sectorSize + i * 32;
    disk.bytes[entry] = '\xA0';  // a bootable DOS partition
    disk.bytes[entry + 1] = '\xA1';
    putLe16(disk.bytes, entry + 6, cylinder);  // the IPL's place: the partition's start
    putLe16(disk.bytes, entry + 10, cylinder);
    // Sector and head count from 0 and name the partition's last ones, 7 and 1 for 8 sectors and 2
    // heads. The end cylinder below is inclusive too: start 1 and 32 cylinders give 32.
    disk.bytes[entry + 12] = static_cast<char>(g.sectorsPerTrack - 1);
    disk.bytes[entry + 13] = static_cast<char>(g.heads - 1);
    putLe16(disk.bytes, entry + 14, cylinder + cylinders - 1);
    disk.bytes.replace(entry + 16, 16, "MS-DOS          ", 16);
    // Must come before the volume is appended. Since each volume is padded to whole cylinders, the
    // size here equals cylinder times cylinderBytes, the place the entry states.
    disk.volumeStarts.push_back(disk.bytes.size());
    std::string padded = volumes[i];
    padded.resize(static_cast<std::size_t>(cylinders * cylinderBytes), '\0');
    disk.bytes += padded;
    cylinder += cylinders;
  }
  // One past the last cylinder used, which is the count with cylinder 0 included.
  disk.cylinders = cylinder;
  return disk;
}

WrappedImage hdiImage(const HardDisk& disk) {
  const std::string header = fdiHeader(0, disk.bytes.size(), disk.geometry, disk.cylinders);
  return linearImage(header + disk.bytes, header.size(), disk.bytes.size(),
                     disk.geometry.sectorSize, disk.volumeStarts);
}

WrappedImage nhdImage(const HardDisk& disk) {
  std::string header(512, '\0');
  header.replace(0, 14, "T98HDDIMAGE.R0");
  header.replace(0x10, 15, "rosteredit test");
  putLe32(header, 0x110, 512);
  putLe32(header, 0x114, disk.cylinders);
  putLe16(header, 0x118, disk.geometry.heads);
  putLe16(header, 0x11A, disk.geometry.sectorsPerTrack);
  putLe16(header, 0x11C, disk.geometry.sectorSize);
  return linearImage(header + disk.bytes, header.size(), disk.bytes.size(),
                     disk.geometry.sectorSize, disk.volumeStarts);
}

WrappedImage d88Image(const std::string& volume, const Geometry& g) {
  const std::uint32_t cylinders = floppyCylinders(volume, g);
  const std::uint32_t tracks = cylinders * g.heads;
  // The track table starts at 0x20 with 4 bytes per track; 164 entries end exactly at 0x2B0, where
  // the header ends.
  if (tracks > 164) throw std::runtime_error("a D88 image holds at most 164 tracks");
  // The code stands for 128 shifted left by it: 512 gives 2, 1024 gives 3.
  std::uint32_t sizeCode = 0;
  while ((128u << sizeCode) < g.sectorSize) ++sizeCode;

  WrappedImage wrapped;
  wrapped.sectorSize = g.sectorSize;
  wrapped.headerSize = 0x2B0;
  wrapped.volumeStarts = {0};
  // Sized in advance, because the loop below fills it out of order.
  wrapped.sectorOffsets.resize(std::size_t{tracks} * g.sectorsPerTrack);
  std::string& bytes = wrapped.bytes;
  bytes.assign(0x2B0, '\0');
  bytes.replace(0, 10, "ROSTEREDIT");
  bytes[0x1B] = g.sectorSize == 1024 || g.sectorsPerTrack >= 15 ? '\x20' : '\x10';
  // The odd records of a track first, then the even ones.
  std::vector<std::uint32_t> order;
  // For 8 sectors the order is 1, 3, 5, 7, 2, 4, 6, 8.
  for (std::uint32_t r = 1; r <= g.sectorsPerTrack; r += 2) order.push_back(r);
  for (std::uint32_t r = 2; r <= g.sectorsPerTrack; r += 2) order.push_back(r);
  // The test lowers the unsigned counter before the body runs, so the body sees tracks - 1 down to
  // 0 and the counter never wraps inside it.
  for (std::uint32_t track = tracks; track-- > 0;) {
    // Taken before the track's first sector is appended, so it is where the track begins.
    putLe32(bytes, 0x20 + 4 * track, static_cast<std::uint32_t>(bytes.size()));
    for (const std::uint32_t record : order) {
      std::string header(16, '\0');
      // With 2 heads track 5 is cylinder 2, head 1.
      header[0] = static_cast<char>(track / g.heads);
      header[1] = static_cast<char>(track % g.heads);
      header[2] = static_cast<char>(record);
      header[3] = static_cast<char>(sizeCode);
      putLe16(header, 4, g.sectorsPerTrack);
      putLe16(header, 0x0E, g.sectorSize);
      bytes += header;
      // Records count from 1, disk sectors from 0: track 3, record 5 of 8 per track is sector 28.
      const std::size_t sector = std::size_t{track} * g.sectorsPerTrack + record - 1;
      // Noted after the 16-byte sector header is appended, so the map points at the data.
      wrapped.sectorOffsets[sector] = bytes.size();
      bytes += volume.substr(sector * g.sectorSize, g.sectorSize);
    }
  }
  // The image's full size is known only now.
  putLe32(bytes, 0x1C, static_cast<std::uint32_t>(bytes.size()));
  return wrapped;
}

Wrapping onHardDisk(WrappedImage (*container)(const HardDisk&), Geometry g) {
  // Both are captured by value, as the wrapping is kept in a table and called long after this
  // returns.
  return [container, g](const std::string& volume) { return container(pc98HardDisk({volume}, g)); };
}

// Overwrites two bytes that must already exist, since the string is not grown; higher bits of
// value are dropped.
void putLe16(std::string& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

void putLe32(std::string& bytes, std::size_t at, std::uint32_t value) {
  // Low half first: 0x12345678 becomes the bytes 78 56 34 12.
  putLe16(bytes, at, value & 0xFFFF);
  putLe16(bytes, at + 2, value >> 16);
}
