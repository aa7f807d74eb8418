// Telling the container from the image's first bytes, checking its header,
// and finding each of the disk's sectors in the image.
#include "storage/image_container.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <tuple>

#include "storage/image_error.h"

namespace {

// Works out how an image file wraps its disk, and translates disk bytes to image bytes.
// readContainer takes at most the first 0x2B0 bytes, picks a reader by content and then by
// extension, and that reader fills a Container with header size, geometry and disk size or throws
// through badImage. mapDiskRange uses the result: contiguous kinds need only headerSize added,
// while D88 needs a search per sector in d88Sectors. That search relies on the order readD88 sorts
// the sectors into. readDisk joins the mapped ranges into one buffer.
constexpr std::uint64_t kFdiHeaderSize = 32;
constexpr std::uint64_t kNhdHeaderSize = 512;
constexpr std::uint64_t kD88HeaderSize = 0x2B0;
constexpr std::uint64_t kD88TrackTable = 0x20;
constexpr std::uint64_t kD88SectorHeaderSize = 16;
constexpr char kNhdSignature[] = "T98HDDIMAGE.R0";

// What the path's extension claims. It chooses a reader only when the content tests find nothing;
// before that it only tells FDI from HDI.
enum class Hint { None, Fdi, Hdi, Nhd, D88 };

Hint hintOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a directory, so "/disks.d88/image" gives no hint.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return Hint::None;
  std::string extension = path.substr(dot + 1);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes from 0x80 up can be.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "fdi") return Hint::Fdi;
  if (extension == "hdi") return Hint::Hdi;
  if (extension == "nhd") return Hint::Nhd;
  if (extension == "d88" || extension == "d98" || extension == "88d") return Hint::D88;
  return Hint::None;
}

std::string number(std::uint64_t value) { return std::to_string(value); }

bool validSectorSize(std::uint64_t size) {
  return size == 256 || size == 512 || size == 1024 || size == 2048;
}

// Saturates instead of wrapping, so that a huge geometry still compares as huge.
std::uint64_t times(std::uint64_t a, std::uint64_t b) {
  // Dividing first keeps the test itself from wrapping; a == 0 is kept out of the division.
  if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a)
    return std::numeric_limits<std::uint64_t>::max();
  return a * b;
}

std::uint64_t plus(std::uint64_t a, std::uint64_t b) {
  return b > std::numeric_limits<std::uint64_t>::max() - a
             ? std::numeric_limits<std::uint64_t>::max()
             : a + b;
}

std::string pastTheEnd(std::uint64_t imageSize) {
  return "runs past the end of the image (" + number(imageSize) + " bytes)";
}

// The geometry of an FDI, HDI or NHD header, checked; returns its bytes.
std::uint64_t checkedGeometry(const std::string& header, Container& container) {
  if (!validSectorSize(container.sectorSize))
    badImage(header + ": sector size " + number(container.sectorSize) +
             " is not 256, 512, 1024 or 2048");
  const std::string shape = number(container.cylinders) + " cylinders x " +
                            number(container.heads) + " heads x " +
                            number(container.sectorsPerTrack) + " sectors";
  // Three 32-bit counts and a sector size can exceed 64 bits, hence the saturating product below.
  // A saturated size equals no 32-bit data size and fits in no image, so both callers reject it.
  if (container.cylinders == 0 || container.heads == 0 || container.sectorsPerTrack == 0)
    badImage(header + ": the geometry (" + shape + ") holds no sector");
  return times(times(times(container.cylinders, container.heads), container.sectorsPerTrack),
               container.sectorSize);
}

std::string geometryText(const Container& container, std::uint64_t bytes) {
  return number(container.cylinders) + " cylinders x " + number(container.heads) + " heads x " +
         number(container.sectorsPerTrack) + " sectors x " + number(container.sectorSize) +
         " bytes = " + number(bytes) + " bytes";
}

void checkHeaderSize(const std::string& header, std::uint64_t headerSize, std::uint64_t minimum,
                     std::uint64_t imageSize) {
  if (headerSize < minimum)
    badImage(header + ": header size " + number(headerSize) + " is smaller than the " +
             number(minimum) + "-byte header");
  // A header as long as the whole image passes here, but the callers' later fit check rejects it
  // because the geometry holds at least one sector.
  if (headerSize > imageSize)
    badImage(header + ": header size " + number(headerSize) + " " + pastTheEnd(imageSize));
}

void checkImageHoldsHeader(const std::string& header, std::uint64_t headerSize,
                           std::uint64_t imageSize) {
  if (imageSize < headerSize)
    badImage(header + ": the image (" + number(imageSize) + " bytes) is shorter than the " +
             number(headerSize) + "-byte header");
}

// FDI and HDI share this layout, so only the hint separates them. Without one the kind is Fdi, the
// name "FDI/HDI", and floppy stays false.
Container readFdi(const std::vector<std::uint8_t>& head, std::uint64_t imageSize, Hint hint) {
  Container container;
  container.kind = hint == Hint::Hdi ? ContainerKind::Hdi : ContainerKind::Fdi;
  container.name = hint == Hint::Hdi ? "HDI" : hint == Hint::Fdi ? "FDI" : "FDI/HDI";
  container.floppy = hint == Hint::Fdi;
  const std::string header = container.name + " header";
  // Must come before the field reads: head holds the image's first bytes, so an image of at least
  // 32 bytes guarantees that head[28] to head[31] exist.
  checkImageHoldsHeader(header, kFdiHeaderSize, imageSize);
  container.headerSize = le32(&head[8]);
  const std::uint64_t dataSize = le32(&head[12]);
  container.sectorSize = le32(&head[16]);
  container.sectorsPerTrack = le32(&head[20]);
  container.heads = le32(&head[24]);
  container.cylinders = le32(&head[28]);
  checkHeaderSize(header, container.headerSize, kFdiHeaderSize, imageSize);
  const std::uint64_t bytes = checkedGeometry(header, container);
  // The header gives the size twice, and both must agree: 77 cylinders x 2 heads x 8 sectors x
  // 1024 bytes needs a data size of 1261568.
  if (dataSize != bytes)
    badImage(header + ": data size " + number(dataSize) + " disagrees with the geometry (" +
             geometryText(container, bytes) + ")");
  // Only a short image is a fault; bytes after the disk are tolerated.
  if (plus(container.headerSize, dataSize) > imageSize)
    badImage(header + ": the disk (" + number(dataSize) + " bytes from byte " +
             number(container.headerSize) + ") " + pastTheEnd(imageSize));
  container.diskSize = dataSize;
  return container;
}

bool hasNhdSignature(const std::vector<std::uint8_t>& head) {
  if (head.size() < 16) return false;
  std::uint8_t field[16] = {};
  // The signature has 14 characters and the field 16 bytes, so the two bytes after it must be zero
  // to match.
  std::memcpy(field, kNhdSignature, sizeof kNhdSignature - 1);
  return std::memcmp(head.data(), field, sizeof field) == 0;
}

Container readNhd(const std::vector<std::uint8_t>& head, std::uint64_t imageSize) {
  Container container;
  container.kind = ContainerKind::Nhd;
  container.name = "NHD";
  const std::string header = "NHD header";
  checkImageHoldsHeader(header, kNhdHeaderSize, imageSize);
  // Fails only when the extension led here, since the content test in readContainer has already
  // seen the signature otherwise.
  if (!hasNhdSignature(head)) badImage(header + ": no T98HDDIMAGE.R0 signature at its start");
  container.headerSize = le32(&head[0x110]);
  container.cylinders = le32(&head[0x114]);
  container.heads = le16(&head[0x118]);
  container.sectorsPerTrack = le16(&head[0x11A]);
  container.sectorSize = le16(&head[0x11C]);
  checkHeaderSize(header, container.headerSize, kNhdHeaderSize, imageSize);
  const std::uint64_t bytes = checkedGeometry(header, container);
  // No separate data size is read here, so the geometry alone decides how many bytes the image
  // must hold after the header.
  if (plus(container.headerSize, bytes) > imageSize)
    badImage(header + ": the disk (" + geometryText(container, bytes) + " from byte " +
             number(container.headerSize) + ") " + pastTheEnd(imageSize));
  container.diskSize = bytes;
  return container;
}

bool looksLikeD88(const std::vector<std::uint8_t>& head, std::uint64_t imageSize) {
  // The size field must equal the whole image's size. A D88 image with extra bytes at its end
  // therefore fails this test and is read as D88 only through its extension.
  if (head.size() < kD88HeaderSize || le32(&head[0x1C]) != imageSize) return false;
  const std::uint8_t media = head[0x1B];
  return media == 0x00 || media == 0x10 || media == 0x20 || media == 0x30 || media == 0x40;
}

// Reads the headers one after another with large reads.
class SectorHeaderReader {
 public:
  explicit SectorHeaderReader(const ImageHandle& image) : image_(image) {}
  // Returns the 16 header bytes at offset; the pointer is good only until the next call, which may
  // replace the window. The caller must make sure that 16 bytes remain before end.
  const std::uint8_t* at(std::uint64_t offset, std::uint64_t end) {
    // The empty first window always fails this test. A header that straddles the window's end also
    // reloads from its own offset, so its bytes are always contiguous.
    if (offset < start_ || offset + kD88SectorHeaderSize > start_ + window_.size()) {
      start_ = offset;
      window_ = image_.read(offset, static_cast<std::size_t>(std::min<std::uint64_t>(
                                        end - offset, std::uint64_t{64} * 1024)));
    }
    return &window_[offset - start_];
  }

 private:
  const ImageHandle& image_;
  std::uint64_t start_ = 0;
  std::vector<std::uint8_t> window_;
};

std::string chr(std::uint32_t c, std::uint32_t h, std::uint32_t r) {
  return "C " + number(c) + " H " + number(h) + " R " + number(r);
}

// Compares only the cylinder, head and record, so search keys can leave offset and size at 0, and
// two sectors are duplicates when neither comes before the other.
bool sectorBefore(const D88Sector& a, const D88Sector& b) {
  return std::tie(a.cylinder, a.head, a.record) < std::tie(b.cylinder, b.head, b.record);
}

// The sectors of the tracks, each track read from its offset; a track starts
// where the one before it in the image ends or later.
void readD88Tracks(const ImageHandle& image, const std::vector<std::uint8_t>& head,
                   std::uint64_t tableEnd, std::uint64_t diskEnd, Container& container) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> tracks;  // offset, track number
  for (std::uint64_t at = kD88TrackTable; at + 4 <= tableEnd; at += 4) {
    const std::uint64_t offset = le32(&head[at]);
    // A zero entry means no track. The number comes from the entry's place: the entry at 0x28 is
    // track 2.
    if (offset != 0) tracks.emplace_back(offset, (at - kD88TrackTable) / 4);
  }
  // In image order, comparing each start with the previous end finds every overlap. Two entries
  // with the same offset are caught too, because a track takes up at least one 16-byte header.
  std::sort(tracks.begin(), tracks.end());
  SectorHeaderReader reader(image);
  std::uint64_t previousEnd = tableEnd;
  std::uint64_t previousTrack = 0;
  for (const auto& [start, track] : tracks) {
    const std::string name = "D88 track " + number(track);
    if (start >= diskEnd)
      badImage(name + " starts at byte " + number(start) + ", past the disk's end (" +
               number(diskEnd) + " bytes)");
    if (start < previousEnd)
      badImage(name + " starts at byte " + number(start) + ", inside " +
               (previousEnd == tableEnd ? "the header" : "track " + number(previousTrack)));
    std::uint64_t at = start;
    // Starts at 1 only to let the loop read the first header, whose count then replaces it. The
    // counts in the later headers are not compared.
    std::uint32_t count = 1;
    for (std::uint32_t k = 0; k < count; ++k) {
      const std::string sector = name + ": sector " + number(k);
      // Comes before reader.at, which relies on a whole header lying in front of diskEnd.
      if (at + kD88SectorHeaderSize > diskEnd)
        badImage(sector + "'s header runs past the disk's end (" + number(diskEnd) + " bytes)");
      const std::uint8_t* header = reader.at(at, diskEnd);
      if (k == 0) count = le16(header + 4);
      if (count == 0) badImage(name + " holds no sector");
      D88Sector found{header[0], header[1], header[2], at + kD88SectorHeaderSize,
                      le16(header + 0x0E)};
      // The next header follows the data directly, so a wrong size here would make every later
      // header of the track be read from the wrong place.
      at = found.dataOffset + found.dataSize;
      if (at > diskEnd)
        badImage(sector + "'s data runs past the disk's end (" + number(diskEnd) + " bytes)");
      container.d88Sectors.push_back(found);
    }
    previousEnd = at;
    previousTrack = track;
  }
}

Container readD88(const ImageHandle& image, const std::vector<std::uint8_t>& head) {
  Container container;
  container.kind = ContainerKind::D88;
  container.name = "D88";
  container.floppy = true;
  const std::string header = "D88 header";
  checkImageHoldsHeader(header, kD88HeaderSize, image.size());
  // The disk may end before the image does; whatever follows diskEnd is ignored.
  const std::uint64_t diskEnd = le32(&head[0x1C]);
  if (diskEnd < kD88HeaderSize)
    badImage(header + ": disk size " + number(diskEnd) + " is smaller than the " +
             number(kD88HeaderSize) + "-byte header");
  if (diskEnd > image.size())
    badImage(header + ": disk size " + number(diskEnd) + " " + pastTheEnd(image.size()));
  // Images of fewer tracks end the table where their first track starts.
  std::uint64_t tableEnd = kD88HeaderSize;
  for (std::uint64_t at = kD88TrackTable; at < tableEnd; at += 4) {
    const std::uint64_t offset = le32(&head[at]);
    // A first track at 0x2A0 ends the table there, leaving (0x2A0 - 0x20) / 4 = 160 entries. The
    // maximum keeps the table from ending before the entry just read: an offset of 0x10 at 0x20
    // gives 0x24, and readD88Tracks then reports that track as inside the header.
    if (offset != 0 && offset < tableEnd) tableEnd = std::max(offset, at + 4);
  }
  container.headerSize = tableEnd;
  readD88Tracks(image, head, tableEnd, diskEnd, container);

  auto& sectors = container.d88Sectors;
  // Sorting puts equal keys side by side for the duplicate check below, and every later
  // lower_bound needs this order.
  std::sort(sectors.begin(), sectors.end(), sectorBefore);
  for (std::size_t i = 1; i < sectors.size(); ++i)
    if (!sectorBefore(sectors[i - 1], sectors[i]))
      badImage("D88: sector " + chr(sectors[i].cylinder, sectors[i].head, sectors[i].record) +
               " is stored twice");
  const D88Sector first{0, 0, 1, 0, 0};
  const auto found = std::lower_bound(sectors.begin(), sectors.end(), first, sectorBefore);
  // lower_bound gives the first sector not before the wanted one, which may be a later sector; the
  // second test tells that case from a match.
  if (found == sectors.end() || sectorBefore(first, *found))
    badImage("D88: no sector C 0 H 0 R 1, the disk's first sector");
  // The first sector's size stands for the whole disk. Sectors of other sizes are accepted here
  // and judged only when mapD88Range reaches them.
  container.sectorSize = found->dataSize;
  if (!validSectorSize(container.sectorSize))
    badImage("D88: sector size " + number(container.sectorSize) +
             " (of C 0 H 0 R 1) is not 256, 512, 1024 or 2048");
  std::uint32_t cylinders = 0;
  std::uint32_t heads = 1;
  std::uint32_t firstTrack = 0;
  for (const D88Sector& sector : sectors) {
    cylinders = std::max<std::uint32_t>(cylinders, sector.cylinder + 1u);
    // Only head 1 makes the disk two-sided; sectors with higher head numbers stay in the list but
    // do not widen the geometry.
    if (sector.head == 1) heads = 2;
    // Counts the sectors of the first track, at least one since C 0 H 0 R 1 was found, so
    // mapD88Range never divides by zero.
    if (sector.cylinder == 0 && sector.head == 0) ++firstTrack;
  }
  container.cylinders = cylinders;
  container.heads = heads;
  container.sectorsPerTrack = firstTrack;
  // The size follows from the geometry, not from the sectors stored, so a gap in a later track
  // shows up only when it is mapped.
  container.diskSize = std::uint64_t{cylinders} * heads * firstTrack * container.sectorSize;
  return container;
}

// Kind and headerSize keep their defaults, Raw and 0, so disk bytes and image bytes coincide. The
// geometry stays 0.
Container rawContainer(std::uint64_t imageSize) {
  Container container;
  container.name = "raw";
  container.floppy = true;
  container.diskSize = imageSize;
  return container;
}

void mapD88Range(const Container& container, std::uint64_t offset, std::uint64_t length,
                 std::vector<ImageRange>& ranges) {
  const std::uint64_t size = container.sectorSize;
  const std::uint64_t perCylinder = std::uint64_t{container.heads} * container.sectorsPerTrack;
  // Each round handles one sector or part of one. With 1024-byte sectors, 8 per track and 2 heads,
  // offset 9000 is sector 8 at inner byte 808, which is C 0 H 1 R 1; at most 216 bytes come from
  // it, and the next round starts at sector 9.
  while (length > 0) {
    const std::uint64_t lba = offset / size;
    const std::uint64_t inner = offset % size;
    const std::uint64_t count = std::min(size - inner, length);
    const auto cylinder = static_cast<std::uint32_t>(lba / perCylinder);
    const auto head = static_cast<std::uint32_t>(lba / container.sectorsPerTrack % container.heads);
    const auto record = static_cast<std::uint32_t>(lba % container.sectorsPerTrack + 1);
    const D88Sector wanted{static_cast<std::uint8_t>(cylinder), static_cast<std::uint8_t>(head),
                           static_cast<std::uint8_t>(record), 0, 0};
    const auto& sectors = container.d88Sectors;
    const auto found = std::lower_bound(sectors.begin(), sectors.end(), wanted, sectorBefore);
    // Record 256 would become 0 in the 8-bit key and could match a stored R 0, so it is refused
    // before the search result counts.
    if (record > 255 || found == sectors.end() || sectorBefore(wanted, *found))
      badImage("D88: the disk has no sector " + chr(cylinder, head, record) + " (sector " +
               number(lba) + ")");
    // A longer sector is accepted, but only its first size bytes belong to the disk.
    if (found->dataSize < size)
      badImage("D88: sector " + chr(cylinder, head, record) + " holds " + number(found->dataSize) +
               " bytes, not " + number(size));
    // Each sector's data has its own 16-byte header in front, so ranges of different sectors never
    // touch and are not joined.
    appendRange(ranges, ImageRange{found->dataOffset + inner, count});
    offset += count;
    length -= count;
  }
}

}  // namespace

Container readContainer(const ImageHandle& image) {
  if (image.size() == 0) badImage("the image is empty");
  const std::vector<std::uint8_t> head =
      image.read(0, static_cast<std::size_t>(std::min(image.size(), kD88HeaderSize)));
  const Hint hint = hintOf(image.path());
  // Content wins over the name: an image with this signature is read as NHD even when it is called
  // "disk.fdi".
  if (hasNhdSignature(head)) return readNhd(head, image.size());
  if (looksLikeD88(head, image.size())) return readD88(image, head);
  // A loose test, but a binding one: once it passes, a fault found by readFdi is thrown and the
  // image is not retried as raw.
  const bool fdiLike = head.size() >= kFdiHeaderSize && le32(head.data()) == 0 &&
                       le32(&head[8]) >= kFdiHeaderSize && le32(&head[12]) != 0 &&
                       le32(&head[16]) != 0;
  if (fdiLike) return readFdi(head, image.size(), hint);
  // Nothing in the content: a header the extension promises is broken.
  switch (hint) {
    case Hint::Nhd:
      return readNhd(head, image.size());
    case Hint::D88:
      return readD88(image, head);
    case Hint::Fdi:
    case Hint::Hdi:
      return readFdi(head, image.size(), hint);
    // Without a hint there is no header to insist on, so the whole image is taken as the disk.
    case Hint::None:
      break;
  }
  return rawContainer(image.size());
}

void mapDiskRange(const Container& container, std::uint64_t offset, std::uint64_t length,
                  std::vector<ImageRange>& ranges) {
  // Subtracting after the first comparison avoids the wrap that offset + length could have. An
  // empty range exactly at the disk's end passes.
  if (offset > container.diskSize || length > container.diskSize - offset)
    badImage("bytes " + number(offset) + " to " + number(plus(offset, length)) +
             " lie past the disk's end (" + number(container.diskSize) + " bytes)");
  if (container.kind == ContainerKind::D88) return mapD88Range(container, offset, length, ranges);
  appendRange(ranges, ImageRange{container.headerSize + offset, length});
}

std::vector<std::uint8_t> readDisk(const ImageHandle& image, const Container& container,
                                   std::uint64_t offset, std::size_t count) {
  std::vector<ImageRange> ranges;
  // Mapping first means that a count past the disk's end throws before the buffer is allocated.
  mapDiskRange(container, offset, count, ranges);
  std::vector<std::uint8_t> bytes(count);
  std::size_t done = 0;
  // The ranges come in disk order and their lengths add up to count, so filling the buffer front
  // to back restores the disk's order.
  for (const ImageRange& range : ranges) {
    image.read(range.offset, bytes.data() + done, static_cast<std::size_t>(range.length));
    done += static_cast<std::size_t>(range.length);
  }
  return bytes;
}
