// Where a data file lives: a plain file, or a file inside a disk image; its
// name in messages, its bytes as loaded from an image, and its save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/disk_image.h"
#include "storage/save_engine.h"

// Where the data files are looked for: the current directory when image is
// empty, else inside that disk image (--image, --image-dir, --image-partition).
struct FileSource {
  std::string image;
  ImageChoice choice;
};

struct StoredFile {
  // The plain file, or the image that holds the file.
  std::string name;
  // Set for a file inside a disk image: where its bytes lie in the image.
  std::optional<ImageFile> inImage;
  // For a file inside an image, what the image held when the file was
  // loaded or last saved: the bytes of inImage->sectors one after the
  // other, and the image's size. A save goes ahead only while they hold.
  std::vector<std::uint8_t> sectorBytes;
  std::uint64_t imageSize = 0;
};

StoredFile plainStoredFile(const std::string& name);

// The named files inside the image as it is now: found as findImageFiles
// finds them, and the sectors of each read with one read per run. Throws
// ImageError, its message naming the image, or the image and the file.
std::vector<StoredFile> openImageFiles(const std::string& image,
                                       const std::vector<std::string>& names,
                                       const ImageChoice& choice);

// "kvdata.q8", or "game.hdi:GAME/KVDATA.Q8" for a file inside an image.
std::string storedFileName(const StoredFile& file);

// Copies the bytes [offset, offset + count) of a file inside an image, as
// loaded, into buffer; false, with nothing copied, when they are not all
// inside the file.
bool readLoadedBytes(const StoredFile& file, std::uint64_t offset, std::uint8_t* buffer,
                     std::size_t count);

// Bytes to write at an offset of a stored data file.
struct StoredPatch {
  StoredFile* file;
  ByteRange range;  // the offset counts in the data file
};

// One save through the engine (storage/save_engine.h) of files that share
// one target: one plain file, whose patches go in as they are, or files of
// one disk image, the image being the target. Each patch of a file inside
// the image is written into the image ranges that hold those bytes of the
// file (imageRangesOf), so that only data sectors of the file's own clusters
// change and the FAT and the directories never do; the image's size and the
// files' sectors as loaded must still hold, else the step is Changed and
// nothing is written. After a save the sectors as loaded are those written.
// backup is the engine's: the name the old content gets, or empty.
SaveResult saveStoredFiles(const std::vector<StoredPatch>& patches, const std::string& backup);
