// A data file's place: the sectors of a file inside an image read once at
// loading, its bytes served from them, and its save with the image's ranges
// as patches and those sectors as what the image must still hold.
#include "storage/stored_file.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "console/os/runtime.h"
#include "storage/image_error.h"
#include "storage/image_io.h"

namespace {

// Image offsets and lengths are 64-bit; this narrows those that index or size memory.
std::size_t size(std::uint64_t value) { return static_cast<std::size_t>(value); }

// Calls visit(at, from, length) for each piece of range that lies in the
// file's sectors: sectorBytes[at, at + length) holds the image bytes from
// range.offset + from on.
template <typename Visit>
void forEachLoadedPiece(const StoredFile& file, ImageRange range, Visit visit) {
  // Where the current sector starts in sectorBytes. It grows by each sector's length, overlapping
  // or not, in the order in which readSectors packed them.
  std::uint64_t at = 0;
  for (const ImageRange& sector : file.inImage->sectors) {
    const std::uint64_t start = std::max(sector.offset, range.offset);
    const std::uint64_t end = std::min(sector.offset + sector.length, range.offset + range.length);
    // Ranges that do not meet give start >= end and are passed over. With a sector at 1000 of
    // length 512, at = 512 and a range at 1200 of length 100, the call is visit(712, 0, 100).
    if (start < end)
      visit(size(at + start - sector.offset), size(start - range.offset), size(end - start));
    at += sector.length;
  }
}

std::vector<std::uint8_t> readSectors(const ImageHandle& image, const ImageFile& file) {
  std::uint64_t total = 0;
  for (const ImageRange& sector : file.sectors) total += sector.length;
  std::vector<std::uint8_t> bytes(size(total));
  std::size_t at = 0;
  for (const ImageRange& sector : file.sectors) {
    image.read(sector.offset, bytes.data() + at, size(sector.length));
    at += size(sector.length);
  }
  return bytes;
}

// Compares with the first patch, so the list must not be empty; saveStoredFiles returns earlier
// for an empty one.
bool shareOneTarget(const std::vector<StoredPatch>& patches) {
  const StoredFile& first = *patches.front().file;
  return std::all_of(patches.begin(), patches.end(), [&](const StoredPatch& patch) {
    return patch.file->name == first.name &&
           patch.file->inImage.has_value() == first.inImage.has_value();
  });
}

}  // namespace

StoredFile plainStoredFile(const std::string& name) { return StoredFile{name, {}, {}, 0}; }

std::vector<StoredFile> openImageFiles(const std::string& image,
                                       const std::vector<std::string>& names,
                                       const ImageChoice& choice) {
  // Outside the try block, so an error from the search passes on with its own message and gets no
  // second prefix.
  std::vector<ImageFile> found = findImageFiles(image, names, choice);
  std::vector<StoredFile> files;
  // What an error is blamed on: the image while it is being opened, then the file whose sectors
  // are being read.
  std::string reading = image;
  try {
    const ImageHandle handle(image);
    for (ImageFile& file : found) {
      reading = imageFileName(file);
      std::vector<std::uint8_t> sectors = readSectors(handle, file);
      // The file is moved from here, so its name and its sectors have to be taken before this
      // line.
      files.push_back(StoredFile{image, std::move(file), std::move(sectors), handle.size()});
    }
  } catch (const ImageError& error) {
    throw ImageError(error.ioCode, reading + ": " + error.what());
  }
  return files;
}

std::string storedFileName(const StoredFile& file) {
  return file.inImage ? imageFileName(*file.inImage) : file.name;
}

bool readLoadedBytes(const StoredFile& file, std::uint64_t offset, std::uint8_t* buffer,
                     std::size_t count) {
  // The offset is checked first so that the subtraction cannot wrap: with size 100 and offset 90,
  // a count of 20 exceeds the 10 bytes left and is refused.
  if (!file.inImage || offset > file.inImage->size || count > file.inImage->size - offset)
    return false;
  std::uint8_t* out = buffer;
  for (const ImageRange& range : imageRangesOf(*file.inImage, offset, count)) {
    // from counts within the range, while out has already advanced past the ranges before it.
    forEachLoadedPiece(file, range, [&](std::size_t at, std::size_t from, std::size_t length) {
      std::memcpy(out + from, file.sectorBytes.data() + at, length);
    });
    out += range.length;
  }
  return true;
}

SaveResult saveStoredFiles(const std::vector<StoredPatch>& patches, const std::string& backup) {
  if (patches.empty()) return {};
  // Ranges of one image written into another would land anywhere.
  if (!shareOneTarget(patches)) return {SaveStep::Open, IoStatus{kIoAccessDenied}};
  const StoredFile& first = *patches.front().file;
  SaveRequest request{first.name, {}, {}, {}, backup};
  if (!first.inImage) {
    for (const StoredPatch& patch : patches) request.patches.push_back(patch.range);
    return savePatched(request);
  }

  std::vector<StoredFile*> files;
  for (const StoredPatch& patch : patches) {
    // A file with several patches is listed once, so its sectors are expected and later updated
    // once.
    if (std::find(files.begin(), files.end(), patch.file) == files.end())
      files.push_back(patch.file);
    const std::span<const std::uint8_t> bytes = patch.range.bytes;
    std::vector<ImageRange> ranges;
    // A failure here ends the save before savePatched has been called, so nothing has been
    // written.
    try {
      ranges = imageRangesOf(*patch.file->inImage, patch.range.offset, bytes.size());
    } catch (const ImageError& error) {
      return {SaveStep::OutsideFile, IoStatus{error.ioCode}};
    }
    std::size_t done = 0;
    for (const ImageRange& range : ranges) {
      // Cuts the patch along the image ranges: 300 bytes over ranges of 100 and 200 become bytes 0
      // to 99 and 100 to 299.
      request.patches.push_back({range.offset, bytes.subspan(done, size(range.length))});
      done += size(range.length);
    }
  }
  // These spans point into sectorBytes, which must stay unchanged until savePatched has compared
  // them.
  for (StoredFile* file : files) {
    const std::span<const std::uint8_t> loaded = file->sectorBytes;
    std::size_t at = 0;
    for (const ImageRange& sector : file->inImage->sectors) {
      request.expected.push_back({sector.offset, loaded.subspan(at, size(sector.length))});
      at += size(sector.length);
    }
  }
  request.expectedSize = first.imageSize;

  const SaveResult result = savePatched(request);
  if (!result.ok()) return result;
  for (StoredFile* file : files) {
    // The patches now carry image offsets, so each file takes just the parts that fall in its own
    // sectors. They are applied in the order in which they were written, so where two overlap the
    // later one wins here too.
    for (const ByteRange& patch : request.patches) {
      forEachLoadedPiece(*file, {patch.offset, patch.bytes.size()},
                         [&](std::size_t at, std::size_t from, std::size_t length) {
                           std::memcpy(file->sectorBytes.data() + at, patch.bytes.data() + from,
                                       length);
                         });
    }
  }
  return result;
}
