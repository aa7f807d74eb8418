// Writing, reading, checking and applying the recovery file.
#include "data/recovery.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <span>
#include <string_view>

#include "console/os/files.h"
#include "console/os/runtime.h"
#include "console/utf8.h"
#include "data/data_state.h"
#include "data/file_names.h"
#include "data/file_state.h"
#include "data/layout.h"
#include "data/save.h"
#include "storage/file_io.h"
#include "storage/save_engine.h"
#include "storage/stored_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// parseRecovery wants this text byte for byte, so a file that starts with another version number
// counts as damaged.
constexpr std::string_view kMagic = "rosteredit recovery 1\n";
constexpr char kSuffix[] = ".recover";
constexpr int kRecordBytes = kSectionAPartSize + kSectionBPartSize;
// Far above the largest real one (two sides of 380 records, about 53 KB):
// anything longer is not read into memory.
constexpr std::uint64_t kLargestRecovery = std::uint64_t{1} << 20;
// The length field of a name has two bytes and could claim up to 65535; readSide refuses anything
// above this.
constexpr std::size_t kLongestName = 4096;

// Appends fields without separators or tags, so Reader must ask for the same sizes in the same
// order.
class Writer {
 public:
  void raw(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }
  void unsignedValue(std::uint64_t value, int size) {
    // Lowest byte first on any host: 380 in two bytes becomes 0x7C 0x01. Bits beyond size bytes
    // are dropped.
    for (int i = 0; i < size; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  Bytes& bytes() { return bytes_; }

 private:
  Bytes bytes_;
};

// Reads fields in order; the first one that does not fit spoils the rest.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::span<const std::uint8_t> raw(std::size_t size) {
    // The subtraction cannot wrap, because at_ moves only after a size has been found to fit.
    if (!ok_ || bytes_.size() - at_ < size) {
      ok_ = false;
      return {};
    }
    const std::span<const std::uint8_t> part = bytes_.subspan(at_, size);
    at_ += size;
    return part;
  }
  // A field that does not fit yields 0, which may also be a genuine value, so callers must check
  // ok() or refuse 0.
  std::uint64_t unsignedValue(int size) {
    const std::span<const std::uint8_t> part = raw(static_cast<std::size_t>(size));
    std::uint64_t value = 0;
    // Goes from the last byte to the first: 0x7C 0x01 gives 1, then 1 * 256 + 0x7C = 380.
    for (std::size_t i = part.size(); i > 0; --i) value = value << 8 | part[i - 1];
    return value;
  }
  std::size_t at() const { return at_; }
  bool ok() const { return ok_; }
  bool atEnd() const { return ok_ && at_ == bytes_.size(); }
  void fail() { ok_ = false; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

std::span<const std::uint8_t> asBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

int sidesLoaded() { return dataState.hasSecondFile ? 2 : 1; }

const StoredFile& storedFile(int side) {
  return dataState.storedFiles[static_cast<std::size_t>(side)];
}

// The side's file as messages name it: inside an image with the image's name.
std::string sideFileName(int side) {
  if (storedFile(side).inImage) return storedFileName(storedFile(side));
  return side == 1 ? mainDataFileName() : dataState.secondFileName;
}

// Writes a header (magic, mode, slot, record count, number of sides), then for each side its name,
// fingerprint, firstEmpty and records, and a checksum last. parseRecovery and readSide read the
// same sequence, so a change here needs the same change there. With one side of 100 records and a
// 9-byte name it comes to 28 + 21 + 6900 + 8 = 6957 bytes.
Bytes recoveryBytes() {
  Writer out;
  out.raw(asBytes(kMagic));
  out.unsignedValue(dataState.saveMode ? 1 : 0, 1);
  out.unsignedValue(dataState.saveSlot, 2);
  out.unsignedValue(dataState.recordCount, 2);
  out.unsignedValue(static_cast<std::uint64_t>(sidesLoaded()), 1);
  std::uint8_t record[kRecordBytes];
  for (int side = 1; side <= sidesLoaded(); ++side) {
    const std::string name = sideFileName(side);
    out.unsignedValue(name.size(), 2);
    out.raw(asBytes(name));
    out.unsignedValue(fileFingerprint(side), 8);
    out.unsignedValue(dataState.firstEmpty[side], 2);
    for (int n = 1; n <= dataState.recordCount; ++n) {
      encodeSectionA(dataState.records[n][side], record);
      encodeSectionB(dataState.records[n][side], record + kSectionAPartSize);
      out.raw(record);
    }
  }
  // The fingerprint is computed before its own 8 bytes are appended, so it covers everything ahead
  // of it.
  out.unsignedValue(fingerprintOf(out.bytes()), 8);
  return std::move(out.bytes());
}

bool readSide(Reader& in, std::uint16_t recordCount, RecoveredSide& side) {
  const auto nameSize = static_cast<std::size_t>(in.unsignedValue(2));
  // A length of 0 is also what a cut-off file yields, so both cases end here.
  if (nameSize == 0 || nameSize > kLongestName) return false;
  const std::span<const std::uint8_t> name = in.raw(nameSize);
  side.fileName.assign(name.begin(), name.end());
  side.fingerprint = in.unsignedValue(8);
  side.firstEmpty = static_cast<std::uint16_t>(in.unsignedValue(2));
  // recordCount + 1 is valid and stands for a full side.
  if (side.firstEmpty < 1 || side.firstEmpty > recordCount + 1) return false;
  side.records.resize(recordCount);
  for (CharacterRecord& record : side.records) {
    const std::span<const std::uint8_t> bytes = in.raw(kRecordBytes);
    // Must come before the decoding: after a failed read the span is empty, and the decoders check
    // no length.
    if (!in.ok()) return false;
    decodeSectionA(bytes.data(), record);
    decodeSectionB(bytes.data() + kSectionAPartSize, record);
  }
  return in.ok();
}

// The recovery in bytes, when every field is one this editor writes.
bool parseRecovery(std::span<const std::uint8_t> bytes, Recovery& recovery) {
  // Fields are judged in stages: the header before its counts size any vector, each side as it is
  // read, and the checksum at the end. On false, recovery may be partly filled and must not be
  // used.
  Reader in(bytes);
  const std::span<const std::uint8_t> magic = in.raw(kMagic.size());
  if (!in.ok() || !std::equal(magic.begin(), magic.end(), kMagic.begin())) return false;
  const std::uint64_t mode = in.unsignedValue(1);
  recovery.saveMode = mode == 1;
  recovery.saveSlot = static_cast<std::uint16_t>(in.unsignedValue(2));
  recovery.recordCount = static_cast<std::uint16_t>(in.unsignedValue(2));
  const std::uint64_t sides = in.unsignedValue(1);
  // The count must be the one fixed for the mode, 380 or 100. A save file has one side, a base
  // file one or two.
  const int wantedCount = recovery.saveMode ? kSaveRecordCount : kBaseRecordCount;
  if (!in.ok() || mode > 1 || recovery.saveSlot >= kSaveSlots ||
      recovery.recordCount != wantedCount || sides < 1 || sides > (recovery.saveMode ? 1u : 2u))
    return false;
  recovery.sides.resize(sides);
  for (RecoveredSide& side : recovery.sides)
    if (!readSide(in, recovery.recordCount, side)) return false;
  // Marks where the checksum starts, so that the same bytes are hashed as in recoveryBytes. atEnd
  // then refuses a file with anything after the checksum.
  const std::size_t checked = in.at();
  const std::uint64_t checksum = in.unsignedValue(8);
  return in.atEnd() && checksum == fingerprintOf(bytes.first(checked));
}

// For the files loaded and slot, as they are now, or why not.
RecoveryFound compareWithSession(const Recovery& recovery) {
  if (recovery.saveMode != dataState.saveMode || recovery.recordCount != dataState.recordCount ||
      (recovery.saveMode && recovery.saveSlot != dataState.saveSlot) ||
      static_cast<int>(recovery.sides.size()) != sidesLoaded())
    return RecoveryFound::OtherFiles;
  RecoveryFound outcome = RecoveryFound::Matching;
  for (int side = 1; side <= sidesLoaded(); ++side) {
    const RecoveredSide& kept = recovery.sides[static_cast<std::size_t>(side - 1)];
    if (kept.fileName != sideFileName(side)) return RecoveryFound::OtherFiles;
    if (kept.fingerprint != fileFingerprint(side)) outcome = RecoveryFound::FilesChanged;
  }
  return outcome;
}

// The whole file, through the seam; nullopt when it was read, otherwise
// why it was not (a file longer than any recovery is not read into memory).
std::optional<RecoveryFound> readRecoveryFile(const std::string& name, Bytes& bytes) {
  Descriptor file(systemCalls.open(name.c_str(), O_RDONLY | O_CLOEXEC, 0));
  // Only a missing file means there is no recovery; any other failure to open is reported as
  // Unreadable.
  if (!file.isOpen()) return errno == ENOENT ? RecoveryFound::None : RecoveryFound::Unreadable;
  struct stat info {};
  // Asking the open descriptor rather than the name ensures that type and size belong to the file
  // that is then read.
  if (systemCalls.fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode))
    return RecoveryFound::Unreadable;
  if (static_cast<std::uint64_t>(info.st_size) > kLargestRecovery) return RecoveryFound::Damaged;
  bytes.resize(static_cast<std::size_t>(info.st_size));
  const IoStatus status = readAt(file.fd(), bytes.data(), bytes.size(), 0);
  // A file that shrank while it was read is cut short.
  if (status.code == kIoShortRead) return RecoveryFound::Damaged;
  if (!status.ok()) return RecoveryFound::Unreadable;
  return std::nullopt;
}

// Every side loaded has come from its file: a load that failed half way
// leaves nothing to recover.
bool filesLoaded() {
  for (int side = 1; side <= sidesLoaded(); ++side)
    if (dataState.onFile[static_cast<std::size_t>(side)].sections.a.empty()) return false;
  return true;
}

// Nothing of that name, not even a link that points nowhere.
bool nameIsFree(const std::string& name) {
  struct stat info {};
  return systemCalls.lstat(name.c_str(), &info) != 0 && errno == ENOENT;
}

// This session's own recovery file, or else the first free name; empty
// when every name is taken.
std::string nameToWrite() {
  if (!dataState.recoveryFile.empty()) return dataState.recoveryFile;
  for (int number = 1; number <= kRecoveryNames; ++number)
    if (std::string name = recoveryFileName(number); nameIsFree(name)) return name;
  return {};
}

}  // namespace

std::string recoveryFileName(int number) {
  // A file inside a disk image keeps its recovery beside the image, named
  // after the image and the file.
  const StoredFile& main = storedFile(1);
  const std::string stem =
      main.inImage ? main.name + "." + (dataState.saveMode ? kSaveDataFileName : kBaseDataFileName)
                   : mainDataFileName();
  return stem + (number == 1 ? "" : "." + std::to_string(number)) + kSuffix;
}

std::string writeRecoveryIfUnsaved() {
  if (!filesLoaded() || tableMatchesFiles()) return {};
  const std::string name = nameToWrite();
  const std::string lost = "rosteredit: the unsaved changes could not be kept in ";
  // The image's path in it may hold any byte; the lines go to the terminal.
  if (name.empty())
    return lost + inertUtf8(recoveryFileName(1)) + " (it and every name up to " +
           inertUtf8(recoveryFileName(kRecoveryNames)) + " are taken).\n";
  const std::string shown = inertUtf8(name);
  for (int side = 1; side <= sidesLoaded(); ++side)
    if (namesSameFile(name, sideFileName(side)) || namesSameFile(name, storedFile(side).name))
      return lost + shown + " (it is a data file).\n";
  const Bytes bytes = recoveryBytes();
  if (const IoStatus status = writeFileAtomically(name, bytes); !status.ok())
    return lost + shown + " (" + saveFailureWords(saveFailureOf(status.code)) + ").\n";
  dataState.recoveryFile = name;
  return "rosteredit: the unsaved changes are kept in " + shown +
         "; starting again on the same files offers to restore them.\n";
}

std::vector<FoundRecovery> findRecovery(Recovery& offered) {
  offered = Recovery{};
  dataState.recoveryFile.clear();
  std::vector<FoundRecovery> files;
  // Every number is looked at: one restored and removed leaves a gap that
  // must not hide the later ones.
  for (int number = 1; number <= kRecoveryNames; ++number) {
    const std::string name = recoveryFileName(number);
    Bytes bytes;
    Recovery recovery;
    RecoveryFound outcome = RecoveryFound::Matching;
    if (const std::optional<RecoveryFound> notRead = readRecoveryFile(name, bytes))
      outcome = *notRead;
    else if (!parseRecovery(bytes, recovery))
      outcome = RecoveryFound::Damaged;
    else
      outcome = compareWithSession(recovery);
    if (outcome == RecoveryFound::None) continue;
    if (outcome == RecoveryFound::Matching && dataState.recoveryFile.empty()) {
      offered = std::move(recovery);
      dataState.recoveryFile = name;
    }
    files.push_back({name, outcome});
  }
  return files;
}

// Expects a recovery that findRecovery called Matching, since the sides and record numbers are
// used as table indexes unchecked. The snapshot must be taken before the first record is
// overwritten, because recordChange is given it as the earlier state.
const ChangePlace* applyRecovery(const Recovery& recovery, const std::string& label) {
  const TableSnapshot before = snapshotTable();
  for (std::size_t k = 0; k < recovery.sides.size(); ++k) {
    const int side = static_cast<int>(k) + 1;
    const RecoveredSide& kept = recovery.sides[k];
    for (std::size_t i = 0; i < kept.records.size(); ++i)
      dataState.records[i + 1][side] = kept.records[i];
    dataState.firstEmpty[side] = kept.firstEmpty;
  }
  const ChangePlace* place = recordChange(before, label);
  // Worked out by comparison, not simply set: a recovery equal to the files leaves nothing to
  // save.
  dataState.modified = !tableMatchesFiles();
  return place;
}

void discardRecovery() {
  if (dataState.recoveryFile.empty()) return;
  static_cast<void>(deleteFile(dataState.recoveryFile));
  dataState.recoveryFile.clear();
}
