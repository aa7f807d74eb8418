// Rewriting one data file so that its name always holds the old or the new
// content: the new content goes to a fresh temporary file, the old one is
// kept as the backup by a second name, and renames put both in place.
#include "data/save.h"

#include <cstdint>
#include <vector>

#include "console/os/files.h"
#include "console/os/runtime.h"
#include "data/data_state.h"
#include "data/layout.h"
#include "data/record.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

SaveFailure failureOf(IoStatus status) {
  switch (status.code) {
    case kIoShortWrite:
      return SaveFailure::DiskFull;
    case kIoAccessDenied:
      return SaveFailure::NotWritable;
    case kIoNotFound:
    case kIoPathNotFound:
      return SaveFailure::Missing;
    case kIoNotSameDevice:
      return SaveFailure::OtherFileSystem;
    case kIoShortRead:
      return SaveFailure::TooShort;
    default:
      return SaveFailure::Other;
  }
}

// The failure of a step on an open file, which is closed.
SaveFailure failed(DataFile& file, IoStatus status) {
  closeAfterFailure(file);
  return failureOf(status);
}

// The file as it is on disk now, with its permission bits and device.
SaveFailure readCurrent(const std::string& fileName, Bytes& bytes, FileInfo& info) {
  DataFile file;
  if (const IoStatus status = openExisting(file, fileName); !status.ok()) return failureOf(status);
  if (const IoStatus status = fileInfo(file, info); !status.ok()) return failed(file, status);
  bytes.resize(info.size);
  if (const IoStatus status = readBlock(file, bytes.data(), bytes.size()); !status.ok())
    return failed(file, status);
  if (const IoStatus status = closeFile(file); !status.ok()) return failureOf(status);
  return SaveFailure::None;
}

// The records of side laid over the bytes of the file.
void layRecords(Bytes& bytes, const FileLayout& layout, int side) {
  for (int i = 1; i <= dataState.recordCount; ++i) {
    const CharacterRecord& record = dataState.records[i][side];
    const std::size_t n = static_cast<std::size_t>(i - 1);
    encodeSectionA(record, &bytes[layout.sectionA + n * kSectionAPartSize]);
    encodeSectionB(record, &bytes[layout.sectionB + n * kSectionBPartSize]);
  }
}

// Writes bytes to a new file of the given name and flushes it; device, when
// given, must be the device the file lands on.
SaveFailure writeNewFile(const std::string& name, const Bytes& bytes, mode_t permissions,
                         const dev_t* device) {
  if (const IoStatus status = deleteFile(name); !status.ok()) return failureOf(status);
  DataFile file;
  if (const IoStatus status = createFile(file, name); !status.ok()) return failureOf(status);
  if (device != nullptr) {
    FileInfo info;
    if (const IoStatus status = fileInfo(file, info); !status.ok()) return failed(file, status);
    // Checked before anything is written: the final rename could not cross.
    if (info.device != *device) return failed(file, IoStatus{kIoNotSameDevice});
  }
  if (const IoStatus status = writeBlock(file, bytes.data(), bytes.size()); !status.ok())
    return failed(file, status);
  if (const IoStatus status = syncFile(file); !status.ok()) return failed(file, status);
  if (const IoStatus status = setPermissions(file, permissions); !status.ok())
    return failed(file, status);
  if (const IoStatus status = closeFile(file); !status.ok()) return failureOf(status);
  return SaveFailure::None;
}

// A second name for the old content: a hard link, or a copy where the file
// system refuses links.
SaveFailure keepOldContent(const std::string& fileName, const Bytes& oldBytes, mode_t permissions) {
  if (const IoStatus status = deleteFile(kTempBackupName); !status.ok()) return failureOf(status);
  const LinkOutcome link = linkFile(fileName, kTempBackupName);
  if (link.refused) return writeNewFile(kTempBackupName, oldBytes, permissions, nullptr);
  if (!link.status.ok()) return failureOf(link.status);
  return SaveFailure::None;
}

// Nothing has replaced the file yet: the temporary names go, the failure stays.
SaveFailure removeTemporaries(SaveFailure failure) {
  static_cast<void>(deleteFile(kTempFileName));
  static_cast<void>(deleteFile(kTempBackupName));
  return failure;
}

// The file already holds the new content and the old one is still linked
// under the temporary backup name: it goes back, so that nothing has
// changed. Should even that fail, the temporary backup name keeps it.
SaveFailure undoReplacement(const std::string& fileName, SaveFailure failure) {
  static_cast<void>(renameFile(kTempBackupName, fileName));
  return failure;
}

// Flushes the directories the renames changed; the renames have happened, so
// a directory that cannot be flushed does not undo the save.
void syncDirectories(const std::string& fileName) {
  static_cast<void>(syncDirectory("."));
  const std::string directory = splitPath(fileName).directory;
  if (!directory.empty() && directory != "./") static_cast<void>(syncDirectory(directory));
}

}  // namespace

SaveFailure saveDataFile(const std::string& fileName, int side, const std::string& backupName) {
  const FileLayout layout = currentLayout();
  Bytes oldBytes;
  FileInfo oldInfo;
  if (const SaveFailure failure = readCurrent(fileName, oldBytes, oldInfo);
      failure != SaveFailure::None)
    return failure;
  // The file may have shrunk since it was loaded.
  if (oldBytes.size() < layout.end) return SaveFailure::TooShort;
  Bytes newBytes = oldBytes;
  layRecords(newBytes, layout, side);

  if (const SaveFailure failure =
          writeNewFile(kTempFileName, newBytes, oldInfo.permissions, &oldInfo.device);
      failure != SaveFailure::None)
    return removeTemporaries(failure);
  if (const SaveFailure failure = keepOldContent(fileName, oldBytes, oldInfo.permissions);
      failure != SaveFailure::None)
    return removeTemporaries(failure);
  if (const IoStatus status = renameFile(kTempFileName, fileName); !status.ok())
    return removeTemporaries(failureOf(status));
  if (const IoStatus status = renameFile(kTempBackupName, backupName); !status.ok())
    return undoReplacement(fileName, failureOf(status));
  syncDirectories(fileName);
  return SaveFailure::None;
}
