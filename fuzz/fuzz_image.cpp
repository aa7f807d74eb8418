// Fuzz entry for the disk-image readers: any image bytes, under any of the
// extensions, names, --image-dir and --image-partition. Whatever is found
// must lie inside the image, outside its header, and read back as the
// image's own bytes; a save of the files found must change their bytes and
// no other byte of the image; every failure must be an ImageError.
#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/os/files.h"
#include "fuzz_checks.h"
#include "storage/disk_image.h"
#include "storage/image_container.h"
#include "storage/image_error.h"
#include "storage/stored_file.h"
#include "support/temp_dir.h"

namespace {

// Input: one selector byte, then the image.
struct Selection {
  const char* extension;
  std::vector<std::string> names;
  ImageChoice choice;
};

Selection selectionOf(std::uint8_t selector) {
  static const char* const kExtensions[] = {".img", ".fdi", ".hdi", ".nhd", ".d88", ".hdm"};
  static const std::vector<std::string> kNames[] = {
      {"KVDATA.Q8"}, {"savedata.q8"}, {"kvdata.q8", "GAME/SUB.Q8"}};
  Selection selection{kExtensions[selector % 6], kNames[selector / 6 % 3], {}};
  if (selector / 18 % 2 == 1) selection.choice.directory = "GAME";
  selection.choice.partition = selector / 36 % 3;
  return selection;
}

// Every positioned read of the image stays inside it.
std::uint64_t imageSize = 0;

ssize_t checkedPread(int fd, void* buffer, std::size_t count, off_t offset) {
  if (offset < 0 || static_cast<std::uint64_t>(offset) + count > imageSize)
    invariantBroken("a read of " + std::to_string(count) + " bytes at " + std::to_string(offset) +
                    " outside the image of " + std::to_string(imageSize));
  return realSystemCalls().pread(fd, buffer, count, offset);
}

bool inside(std::uint64_t offset, std::uint64_t length, std::uint64_t start, std::uint64_t end) {
  return offset >= start && offset <= end && length <= end - offset;
}

// The container's own bytes: the header, and for D88 each sector's header.
bool inSectorData(const Container& container, const ImageRange& range) {
  if (!inside(range.offset, range.length, container.headerSize, imageSize)) return false;
  if (container.kind != ContainerKind::D88) return true;
  for (const D88Sector& sector : container.d88Sectors)
    if (inside(range.offset, range.length, sector.dataOffset, sector.dataOffset + sector.dataSize))
      return true;
  return false;
}

void checkFile(const ImageFile& file, const Container& container, const std::string& image) {
  // A sector holds 256 bytes at least, and each extent one sector or more.
  if (file.extents.size() > file.size / 256 + 1)
    invariantBroken(std::to_string(file.extents.size()) + " extents for " +
                    std::to_string(file.size) + " bytes");
  std::uint64_t next = 0;
  std::string gathered;
  std::vector<ImageRange> taken;
  for (const ImageExtent& extent : file.extents) {
    const ImageRange range{extent.imageOffset, extent.length};
    if (extent.fileOffset != next || extent.length == 0)
      invariantBroken("the extents leave a gap or hold nothing");
    if (!inSectorData(container, range))
      invariantBroken("an extent lies outside the disk's sector data");
    bool covered = false;
    for (const ImageRange& sector : file.sectors)
      covered = covered ||
                inside(range.offset, range.length, sector.offset, sector.offset + sector.length);
    if (!covered) invariantBroken("an extent lies outside the file's sectors");
    next += extent.length;
    gathered.append(image, static_cast<std::size_t>(extent.imageOffset),
                    static_cast<std::size_t>(extent.length));
    taken.push_back(range);
  }
  if (next != file.size) invariantBroken("the extents do not add up to the file's size");
  std::sort(taken.begin(), taken.end(),
            [](const ImageRange& a, const ImageRange& b) { return a.offset < b.offset; });
  for (std::size_t i = 1; i < taken.size(); ++i)
    if (taken[i - 1].offset + taken[i - 1].length > taken[i].offset)
      invariantBroken("two extents overlap");
  for (const ImageRange& sector : file.sectors)
    if (!inSectorData(container, sector))
      invariantBroken("a sector of the file lies outside the disk's sector data");

  std::string read(static_cast<std::size_t>(file.size), '\0');
  readImageFile(file, 0, read.data(), read.size());
  if (read != gathered) invariantBroken("the file reads back other bytes than its extents hold");
  const std::uint64_t from = file.size / 3;
  const std::uint64_t length = file.size / 2;
  std::string part;
  for (const ImageRange& range : imageRangesOf(file, from, length))
    part.append(image, static_cast<std::size_t>(range.offset),
                static_cast<std::size_t>(range.length));
  if (part != read.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(length)))
    invariantBroken("a part of the file maps to other bytes");
}

int flushedNowhere(int /*fd*/) { return 0; }

// Every byte of the files found inverted and saved in one save: the image
// then differs from before in those bytes alone. The flushes are left out,
// as they change nothing a test can see and cost most of the time.
void checkSave(const std::string& fileName, const std::string& image, const Selection& selection) {
  std::vector<StoredFile> files = openImageFiles(fileName, selection.names, selection.choice);
  std::vector<std::vector<std::uint8_t>> inverted;
  inverted.reserve(files.size());
  std::vector<StoredPatch> patches;
  std::string expected = image;
  for (StoredFile& file : files) {
    std::vector<std::uint8_t>& bytes = inverted.emplace_back(file.inImage->size);
    if (!readLoadedBytes(file, 0, bytes.data(), bytes.size()))
      invariantBroken("a file found cannot be read as loaded");
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(~byte);
    for (const ImageExtent& extent : file.inImage->extents)
      for (std::uint64_t k = 0; k < extent.length; ++k)
        expected[static_cast<std::size_t>(extent.imageOffset + k)] =
            static_cast<char>(bytes[static_cast<std::size_t>(extent.fileOffset + k)]);
    patches.push_back({&file, {0, bytes}});
  }
  systemCalls.fsync = flushedNowhere;
  const SaveResult result = saveStoredFiles(patches, "");
  systemCalls.fsync = realSystemCalls().fsync;
  if (!result.ok()) invariantBroken("a save of the files found failed");
  if (readFileBytes(fileName) != expected)
    invariantBroken("the save changed other bytes than the files' own");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const TempDir scratch;
  const Selection selection = selectionOf(data[0]);
  const std::string image(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string fileName = scratch.file(std::string("fuzz") + selection.extension);
  writeFileBytes(fileName, image);
  imageSize = image.size();

  const int descriptorsBefore = openDescriptors();
  systemCalls.pread = checkedPread;
  try {
    const std::vector<ImageFile> files =
        findImageFiles(fileName, selection.names, selection.choice);
    if (files.size() != selection.names.size()) invariantBroken("a name was left unanswered");
    const ImageHandle handle(fileName);
    const Container container = readContainer(handle);
    for (const ImageFile& file : files) checkFile(file, container, image);
    checkSave(fileName, image, selection);
  } catch (const ImageError&) {
    // A clean refusal of a broken image.
  }
  systemCalls = realSystemCalls();
  if (openDescriptors() != descriptorsBefore) invariantBroken("the readers left a file open");
  return 0;
}
