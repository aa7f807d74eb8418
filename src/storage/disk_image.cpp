// Finding the data files in an image: the volume (whole disk or partition),
// the directory, the file's clusters as image extents; and reading them.
#include "storage/disk_image.h"

#include <algorithm>

#include "console/os/runtime.h"
#include "storage/fat_volume.h"
#include "storage/image_container.h"
#include "storage/pc98_partition.h"

namespace {

// Turns file names into byte extents inside a disk image and reads bytes back through them.
// findImageFiles reads the container, then takes the FAT volume from the disk's start or from one
// partition; a Volume walks its directories and maps a file's cluster chain to image ranges. The
// resulting ImageFile is plain data: imageRangesOf works from its extents alone, and readImageFile
// builds a new ImageHandle from its image name on each call. A missing name is thrown as
// kIoNotFound, and the partition search depends on that code to tell "not here" from a damaged
// image.
std::string number(std::uint64_t value) { return std::to_string(value); }

// The code matters as much as the text: partitionHolds catches kIoNotFound and answers false,
// while an ImageError with another code ends the search.
[[noreturn]] void notFound(const std::string& message) { throw ImageError(kIoNotFound, message); }

// Empty parts are dropped, so leading, trailing and doubled slashes have no effect: "/GAME//SAVE/"
// gives GAME and SAVE. Both "" and "/" give no parts, which directoryAt answers with the root.
std::vector<std::string> pathParts(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    // find gives npos after the last slash, and min turns that into the path's end; at then
    // becomes size + 1, which ends the loop.
    const std::size_t slash = std::min(path.find('/', at), path.size());
    if (slash > at) parts.push_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  return parts;
}

// A directory of the volume; no entry for the root.
struct Directory {
  std::string path;  // "" for the root, else "GAME/SAVE" as stored
  std::optional<FatEntry> entry;
};

std::string shown(const Directory& directory) {
  return directory.path.empty() ? "the root directory" : "directory " + directory.path;
}

std::string joined(const Directory& directory, const std::string& name) {
  return directory.path.empty() ? name : directory.path + "/" + name;
}

// One FAT volume of the image, and the lookups in it.
struct Volume {
  // image and disk are only borrowed and must outlive the Volume; fat is its own.
  const ImageHandle& image;
  const Container& disk;
  FatVolume fat;

  std::vector<FatEntry> list(const Directory& directory) const {
    return readDirectory(image, disk, fat, directory.entry ? &*directory.entry : nullptr,
                         directory.path);
  }

  // The kind has to match as well as the name, so a directory named like the wanted file is passed
  // over. The entry is returned as a copy because callers pass the temporary result of list.
  static std::optional<FatEntry> entryIn(const std::vector<FatEntry>& entries,
                                         const std::string& name, bool directory) {
    for (const FatEntry& entry : entries)
      if (entry.directory == directory && sameFatName(entry.name, name)) return entry;
    return std::nullopt;
  }

  // Each part is looked up in the directory found so far, and the first one missing gives nullopt.
  // The path is rebuilt from the stored names, so "game/save" comes back as "GAME/SAVE".
  std::optional<Directory> directoryAt(const std::vector<std::string>& parts) const {
    Directory directory;
    for (const std::string& part : parts) {
      const std::optional<FatEntry> entry = entryIn(list(directory), part, true);
      if (!entry) return std::nullopt;
      directory = Directory{joined(directory, entry->name), entry};
    }
    return directory;
  }

  // The root and the directories just below it that hold the file.
  std::vector<Directory> holding(const std::string& name) const {
    std::vector<Directory> found;
    const std::vector<FatEntry> root = list(Directory{});
    if (entryIn(root, name, false)) found.push_back(Directory{});
    // Goes one level down only. Each subdirectory of the root is read even after a match, because
    // chooseDirectory has to know whether the name is ambiguous.
    for (const FatEntry& entry : root) {
      if (!entry.directory) continue;
      const Directory below{entry.name, entry};
      if (entryIn(list(below), name, false)) found.push_back(below);
    }
    return found;
  }

  // The file, its clusters added to owned.
  ImageFile file(const Directory& directory, const std::string& name, const std::string& imageName,
                 std::vector<OwnedFile>& owned) const {
    const std::optional<FatEntry> entry = entryIn(list(directory), name, false);
    if (!entry) notFound("no " + name + " in " + shown(directory));
    ImageFile result;
    result.image = imageName;
    result.path = joined(directory, entry->name);
    result.size = entry->size;
    std::uint64_t remaining = entry->size;
    std::vector<ImageRange> pieces;
    owned.push_back({result.path, fileClusters(fat, *entry, result.path)});
    for (const std::uint32_t cluster : owned.back().clusters) {
      const std::uint64_t start = clusterStart(fat, cluster);
      pieces.clear();
      mapDiskRange(disk, start, std::min(remaining, fat.clusterSize), pieces);
      for (const ImageRange& piece : pieces) {
        const std::uint64_t fileOffset = entry->size - remaining;
        auto& extents = result.extents;
        if (!extents.empty() && extents.back().imageOffset + extents.back().length == piece.offset)
          extents.back().length += piece.length;
        else
          extents.push_back(ImageExtent{fileOffset, piece.offset, piece.length});
        remaining -= piece.length;
      }
      mapDiskRange(disk, start, fat.clusterSize, result.sectors);
    }
    return result;
  }
};

// The directory that the first name and the choice settle on.
Directory chooseDirectory(const Volume& volume, const std::string& name,
                          const ImageChoice& choice) {
  // A directory part in the first name wins over choice.directory, and the search by content runs
  // only when both are absent. "GAME/KVDATA.Q8" gives the path "GAME"; "/KVDATA.Q8" gives "", the
  // root.
  const std::size_t slash = name.rfind('/');
  if (slash != std::string::npos || choice.directory) {
    const std::string path = slash != std::string::npos ? name.substr(0, slash) : *choice.directory;
    const std::optional<Directory> directory = volume.directoryAt(pathParts(path));
    if (!directory) notFound("no directory " + path);
    return *directory;
  }
  const std::vector<Directory> found = volume.holding(name);
  if (found.empty()) notFound("no " + name + " in the root directory or a directory just below it");
  // Raised through badImage and not notFound, so that partitionHolds passes the ambiguity on to
  // the user instead of counting the partition as one without the file.
  if (found.size() > 1) {
    std::string list;
    for (const Directory& directory : found)
      list += (list.empty() ? "" : ", ") + (directory.path.empty() ? "/" : directory.path);
    badImage(name + " is in several directories: " + list + "; choose one with --image-dir=PATH");
  }
  return found.front();
}

// The name without its directory part.
std::string fileName(const std::string& name) { return name.substr(name.rfind('/') + 1); }

std::vector<ImageFile> filesIn(const Volume& volume, const std::vector<std::string>& names,
                               const ImageChoice& choice, const std::string& imageName) {
  const Directory chosen = chooseDirectory(volume, names.front(), choice);
  std::vector<ImageFile> files;
  std::vector<OwnedFile> owned;
  for (const std::string& name : names) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) {
      files.push_back(volume.file(chosen, name, imageName, owned));
      continue;
    }
    const std::optional<Directory> directory = volume.directoryAt(pathParts(name.substr(0, slash)));
    if (!directory) notFound("no directory " + name.substr(0, slash));
    files.push_back(volume.file(*directory, name.substr(slash + 1), imageName, owned));
  }
  // A save writes into the files' clusters in place: no other entry may hold one.
  checkOwnClusters(volume.image, volume.disk, volume.fat, owned);
  return files;
}

// Runs a step on the partition's volume, read now unless one read before
// is given; its messages name the partition.
template <typename Step>
auto inPartition(const ImageHandle& image, const Container& disk, const Pc98Partition& partition,
                 std::optional<FatVolume> read, Step step) {
  if (!partition.fault.empty()) badImage(partition.fault);
  const std::string where = "partition " + number(static_cast<std::uint64_t>(partition.number));
  try {
    Volume volume{
        image, disk,
        read ? std::move(*read)
             : readFatVolume(image, disk, partition.start, partition.size, "the partition")};
    return step(volume);
  } catch (const ImageError& error) {
    throw ImageError(error.ioCode, where + ": " + error.what());
  }
}

// Gives "1", "1 and 2" or "1, 2 and 3".
std::string partitionList(const std::vector<Pc98Partition>& partitions) {
  std::string list;
  for (std::size_t i = 0; i < partitions.size(); ++i)
    list += (i == 0                       ? ""
             : i + 1 == partitions.size() ? " and "
                                          : ", ") +
            number(static_cast<std::uint64_t>(partitions[i].number));
  return list;
}

// The partition's FAT volume when it holds the first name where the choice
// looks for it.
std::optional<FatVolume> partitionHolds(const ImageHandle& image, const Container& disk,
                                        const Pc98Partition& partition,
                                        const std::vector<std::string>& names,
                                        const ImageChoice& choice, const std::string& imageName) {
  return inPartition(image, disk, partition, std::nullopt,
                     [&](Volume& volume) -> std::optional<FatVolume> {
                       try {
                         std::vector<OwnedFile> owned;
                         volume.file(chooseDirectory(volume, names.front(), choice),
                                     fileName(names.front()), imageName, owned);
                         return std::move(volume.fat);
                       } catch (const ImageError& error) {
                         if (error.ioCode != kIoNotFound) throw;
                         return std::nullopt;
                       }
                     });
}

// The partitions that hold the first name, and their FAT volumes as read
// then. Partitions without a FAT volume are passed over; a disk with none
// at all is refused with the first fault.
std::vector<Pc98Partition> partitionsHolding(const ImageHandle& image, const Container& disk,
                                             const std::vector<Pc98Partition>& partitions,
                                             const std::vector<std::string>& names,
                                             const ImageChoice& choice,
                                             const std::string& imageName,
                                             std::vector<FatVolume>& volumes) {
  std::vector<Pc98Partition> holding;
  std::string firstFault;
  bool anyVolume = false;
  for (const Pc98Partition& partition : partitions) {
    const std::string fault =
        partition.fault.empty()
            ? bootSectorFault(image, disk, partition.start, partition.size, "the partition")
            : partition.fault;
    if (!fault.empty()) {
      if (firstFault.empty())
        firstFault = partition.fault.empty()
                         ? "partition " + number(static_cast<std::uint64_t>(partition.number))
                                              .append(": ")
                                              .append(fault)
                         : fault;
      continue;
    }
    anyVolume = true;
    if (std::optional<FatVolume> volume =
            partitionHolds(image, disk, partition, names, choice, imageName)) {
      holding.push_back(partition);
      volumes.push_back(std::move(*volume));
    }
  }
  if (!anyVolume) badImage(firstFault);
  return holding;
}

std::vector<ImageFile> filesOnPartitionedDisk(const ImageHandle& image, const Container& disk,
                                              const std::string& diskFault,
                                              const std::vector<std::string>& names,
                                              const ImageChoice& choice,
                                              const std::string& imageName) {
  const std::vector<Pc98Partition> partitions = readPartitionTable(image, disk);
  const auto filesOf = [&](const Volume& volume) {
    return filesIn(volume, names, choice, imageName);
  };
  if (partitions.empty())
    badImage("no FAT file system at the disk's start (" + diskFault +
             "), and its partition table lists no partition");
  if (choice.partition != 0) {
    for (const Pc98Partition& partition : partitions)
      if (partition.number == choice.partition)
        return inPartition(image, disk, partition, std::nullopt, filesOf);
    notFound("no partition " + number(static_cast<std::uint64_t>(choice.partition)) +
             " (the table lists " + partitionList(partitions) + ")");
  }
  std::vector<FatVolume> volumes;
  const std::vector<Pc98Partition> holding =
      partitionsHolding(image, disk, partitions, names, choice, imageName, volumes);
  if (holding.empty()) {
    const std::string& name = names.front();
    notFound("no " + name + (choice.directory ? " in directory " + *choice.directory : "") +
             (partitions.size() == 1 ? " in partition " : " in any of the partitions ") +
             partitionList(partitions));
  }
  if (holding.size() > 1)
    badImage(names.front() + " is in partitions " + partitionList(holding) +
             "; choose one with --image-partition=N");
  return inPartition(image, disk, holding.front(), std::move(volumes.front()), filesOf);
}

std::vector<ImageFile> filesInImage(const ImageHandle& image, const std::vector<std::string>& names,
                                    const ImageChoice& choice, const std::string& imageName) {
  const Container disk = readContainer(image);
  // The disk's start is tried as a FAT volume first; the partition table is read only if that
  // fails and the image is neither raw nor a floppy.
  const std::string fault = bootSectorFault(image, disk, 0, disk.diskSize, "the disk");
  if (fault.empty()) {
    if (choice.partition != 0) notFound("no partition table: the disk holds one FAT file system");
    const Volume volume{image, disk, readFatVolume(image, disk, 0, disk.diskSize, "the disk")};
    return filesIn(volume, names, choice, imageName);
  }
  if (disk.kind == ContainerKind::Raw)
    badImage("no FDI, HDI, NHD or D88 header, and no FAT file system at its start (" + fault + ")");
  if (disk.floppy) badImage(fault);
  return filesOnPartitionedDisk(image, disk, fault, names, choice, imageName);
}

}  // namespace

std::string imageFileName(const ImageFile& file) { return file.image + ":" + file.path; }

std::vector<ImageFile> findImageFiles(const std::string& image,
                                      const std::vector<std::string>& names,
                                      const ImageChoice& choice) {
  try {
    // Returns before the image is opened, and lets the functions below rely on names.front().
    if (names.empty()) return {};
    const ImageHandle handle(image);
    return filesInImage(handle, names, choice, image);
  } catch (const ImageError& error) {
    throw ImageError(error.ioCode, image + ": " + error.what());
  }
}

void readImageFile(const ImageFile& file, std::uint64_t offset, void* buffer, std::size_t count) {
  // Runs before the image is opened and outside the try, since its own error already names the
  // file.
  const std::vector<ImageRange> ranges = imageRangesOf(file, offset, count);
  try {
    const ImageHandle image(file.image);
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    // The ranges come in file order, so the buffer, which must have room for count bytes, is
    // filled from front to back.
    for (const ImageRange& range : ranges) {
      image.read(range.offset, bytes, static_cast<std::size_t>(range.length));
      bytes += range.length;
    }
  } catch (const ImageError& error) {
    throw ImageError(error.ioCode, imageFileName(file) + ": " + error.what());
  }
}

std::vector<ImageRange> imageRangesOf(const ImageFile& file, std::uint64_t offset,
                                      std::uint64_t length) {
  // Compared by subtraction because offset + length could wrap; file.size - offset cannot once
  // offset is known to be in range. A length of 0 at the very end is accepted and gives no ranges.
  if (offset > file.size || length > file.size - offset)
    throw ImageError(kIoShortRead, imageFileName(file) + ": bytes " + number(offset) + " to " +
                                       number(offset + length) + " lie past its end (" +
                                       number(file.size) + " bytes)");
  std::vector<ImageRange> ranges;
  // Finds the first extent that starts after offset; the one before it holds offset. With extents
  // at 0, 4096 and 6144, offset 5000 finds 6144 and steps back to 4096, where inner is 904.
  const auto after = std::upper_bound(
      file.extents.begin(), file.extents.end(), offset,
      [](std::uint64_t at, const ImageExtent& extent) { return at < extent.fileOffset; });
  for (auto extent = after == file.extents.begin() ? after : after - 1;
       length > 0 && extent != file.extents.end(); ++extent) {
    // Only the first extent can be entered in its middle; afterwards offset has moved on to the
    // next extent's start and inner is 0.
    const std::uint64_t inner = offset - extent->fileOffset;
    const std::uint64_t count = std::min(length, extent->length - inner);
    appendRange(ranges, ImageRange{extent->imageOffset + inner, count});
    offset += count;
    length -= count;
  }
  return ranges;
}
