// The data files inside a disk image: finding them by name in the image's
// FAT file system, where their bytes lie in the image file, and reading them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/image_error.h"
#include "storage/image_io.h"

// --image-dir and --image-partition.
struct ImageChoice {
  std::optional<std::string> directory;  // "GAME", "/GAME/", "/" or "" for the root
  int partition = 0;                     // counting from 1 in table order; 0 chooses by the files
};

// File bytes [fileOffset, fileOffset + length) lie at image bytes
// [imageOffset, imageOffset + length).
struct ImageExtent {
  std::uint64_t fileOffset = 0;
  std::uint64_t imageOffset = 0;
  std::uint64_t length = 0;
  bool operator==(const ImageExtent&) const = default;
};

struct ImageFile {
  std::string image;  // the image file, as given
  std::string path;   // in the image, from the root, as stored: "GAME/KVDATA.Q8"
  std::uint64_t size = 0;
  // In file order, one per run of consecutive image bytes; they cover the
  // file's bytes and nothing else.
  std::vector<ImageExtent> extents;
  // Every sector of the file's clusters, joined where consecutive.
  std::vector<ImageRange> sectors;
};

// "game.hdi:GAME/KVDATA.Q8", the file's name in messages.
std::string imageFileName(const ImageFile& file);

// Finds the named files in the image. The first name chooses the partition
// (when the disk has a partition table and choice gives none: the one
// partition holding it) and the directory (choice's, or the root or the one
// directory just below it that holds it); a later name without a directory
// part is looked up in that directory. A name with a directory part is looked
// up from the root. Names compare in any ASCII case. Throws ImageError with a
// message that starts with the image's name: kIoNotFound when a file or
// directory is missing, 0 when the image does not hold together.
std::vector<ImageFile> findImageFiles(const std::string& image,
                                      const std::vector<std::string>& names,
                                      const ImageChoice& choice);

// Reads the file's bytes [offset, offset + count) from the image as it is
// now, with one read per extent.
void readImageFile(const ImageFile& file, std::uint64_t offset, void* buffer, std::size_t count);

// The image ranges that hold the file's bytes [offset, offset + length), for
// writing them in place; throws ImageError when the range is not inside the file.
std::vector<ImageRange> imageRangesOf(const ImageFile& file, std::uint64_t offset,
                                      std::uint64_t length);
