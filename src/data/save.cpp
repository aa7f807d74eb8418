// Rewriting one data file so that its name always holds the old or the new
// content: the new content goes to a fresh temporary file, the old one is
// kept as the backup by a second name, and renames put both in place.
#include "data/save.h"

#include <cstdint>
#include <vector>

#include "console/os/files.h"
#include "console/os/runtime.h"
#include "data/data_state.h"
#include "data/file_names.h"
#include "data/layout.h"
#include "data/record.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

SaveFailure failureOf(int code) {
  switch (code) {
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

// The failure of the step that just set ioError; the file, if still open,
// is closed.
SaveFailure failed(DataFile& file) {
  const SaveFailure failure = failureOf(takeIoError());
  if (file.fd >= 0) closeFile(file);
  takeIoError();
  return failure;
}

// The file as it is on disk now, with its permission bits and device.
SaveFailure readCurrent(const std::string& fileName, Bytes& bytes, FileInfo& info) {
  DataFile file;
  if (!openExisting(file, fileName) || !fileInfo(file, info)) return failed(file);
  bytes.resize(info.size);
  if (!readBlock(file, bytes.data(), bytes.size()) || !closeFile(file)) return failed(file);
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
  DataFile file;
  if (!deleteFile(name) || !createFile(file, name)) return failed(file);
  FileInfo info;
  if (device != nullptr) {
    if (!fileInfo(file, info)) return failed(file);
    // Checked before anything is written: the final rename could not cross.
    if (info.device != *device) {
      ioError = kIoNotSameDevice;
      return failed(file);
    }
  }
  if (!writeBlock(file, bytes.data(), bytes.size()) || !syncFile(file) ||
      !setPermissions(file, permissions) || !closeFile(file))
    return failed(file);
  return SaveFailure::None;
}

// A second name for the old content: a hard link, or a copy where the file
// system refuses links.
SaveFailure keepOldContent(const std::string& fileName, const Bytes& oldBytes, mode_t permissions) {
  DataFile none;
  if (!deleteFile(kTempBackupName)) return failed(none);
  switch (linkFile(fileName, kTempBackupName)) {
    case LinkResult::Linked:
      return SaveFailure::None;
    case LinkResult::Refused:
      return writeNewFile(kTempBackupName, oldBytes, permissions, nullptr);
    case LinkResult::Failed:
      break;
  }
  return failed(none);
}

// The file already holds the new content and the old one is still linked
// under the temporary backup name: it goes back, so that nothing has
// changed. Should even that fail, the temporary backup name keeps it.
SaveFailure undoReplacement(const std::string& fileName, SaveFailure failure) {
  renameFile(kTempBackupName, fileName);
  takeIoError();
  return failure;
}

// Flushes the directories the renames changed; the renames have happened, so
// a directory that cannot be flushed does not undo the save.
void syncDirectories(const std::string& fileName) {
  syncDirectory(".");
  const std::string directory = splitPath(fileName).directory;
  if (!directory.empty() && directory != "./") syncDirectory(directory);
  takeIoError();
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

  SaveFailure failure = writeNewFile(kTempFileName, newBytes, oldInfo.permissions, &oldInfo.device);
  if (failure == SaveFailure::None)
    failure = keepOldContent(fileName, oldBytes, oldInfo.permissions);
  if (failure == SaveFailure::None && !renameFile(kTempFileName, fileName))
    failure = failureOf(takeIoError());
  else if (failure == SaveFailure::None && !renameFile(kTempBackupName, backupName))
    return undoReplacement(fileName, failureOf(takeIoError()));
  if (failure != SaveFailure::None) {
    deleteFile(kTempFileName);
    deleteFile(kTempBackupName);
    takeIoError();
    return failure;
  }
  syncDirectories(fileName);
  return SaveFailure::None;
}

SaveFailure saveAll() {
  dataState.mainFileName = mainDataFileName();
  std::vector<std::string> files{dataState.mainFileName};
  if (dataState.hasSecondFile) files.push_back(dataState.secondFileName);
  const std::vector<std::string> backups = chooseBackupNames(files);
  for (std::size_t k = 0; k < files.size(); ++k) {
    const SaveFailure failure = saveDataFile(files[k], static_cast<int>(k) + 1, backups[k]);
    if (failure != SaveFailure::None) return failure;
  }
  return SaveFailure::None;
}
