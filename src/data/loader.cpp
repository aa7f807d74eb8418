// Loading one side of the record table: open, position, one read per
// section, close (for a file inside an image, its sectors read when it was
// found); any failure ends the program with a plain note first.
#include "data/loader.h"

#include <string>
#include <utility>
#include <vector>

#include "console/os/files.h"
#include "console/os/runtime.h"
#include "console/utf8.h"
#include "data/data_state.h"
#include "data/file_names.h"
#include "data/file_state.h"
#include "data/layout.h"
#include "data/record.h"
#include "storage/image_error.h"

namespace {

// Segment of the loader's steps in the error report; the offset is the step.
constexpr std::uint16_t kLoadSegment = 2;
enum LoadStep : std::uint16_t { kSeekA = 2, kReadA = 3, kSeekB = 4, kReadB = 5, kClose = 6 };

std::string openFailureCause(int openError, FileAccess access) {
  switch (openError) {
    case kIoNotFound:
    case kIoPathNotFound:
      return "is missing";
    case kIoAccessDenied:
      return access == FileAccess::ReadOnly
                 ? "cannot be opened for reading (access denied)"
                 : "cannot be opened for reading and writing (access denied)";
    default:
      return "cannot be opened (error " + std::to_string(openError) + ")";
  }
}

std::string tooShortCause(std::uint64_t size, std::uint32_t needed) {
  return "is too short (" + std::to_string(size) + " bytes, " + std::to_string(needed) + " needed)";
}

// The size for the report of a short read; 0 when even that is unknown.
std::uint64_t sizeForReport(DataFile& file) {
  FileInfo info;
  return fileInfo(file, info).ok() ? info.size : 0;
}

// Ends the program with the note, which names a file: a file's name may hold
// any byte, and the note goes to the terminal.
[[noreturn]] void haltOnLoad(int code, std::uint16_t step, const std::string& note) {
  haltWithRuntimeError(code, IoPlace{kLoadSegment, step}, inertUtf8(note));
}

// Ends the program for a failed step, after closing the file so that
// nothing stays open when a test carries on.
[[noreturn]] void failStep(DataFile& file, std::uint16_t step, int code, int openError,
                           FileAccess access, std::uint32_t needed) {
  const std::string& name = file.name;
  std::string cause;
  if (file.fd < 0) {
    cause = openFailureCause(openError, access);
  } else if (code == kIoShortRead) {
    cause = tooShortCause(sizeForReport(file), needed);
  } else {
    cause = "cannot be read (error " + std::to_string(code) + ")";
  }
  closeAfterFailure(file);
  haltOnLoad(code, step, name + ": the file " + cause + ".");
}

using Bytes = std::vector<std::uint8_t>;

void readPlainFile(const std::string& fileName, FileAccess access, const FileLayout& layout,
                   Bytes& sectionA, Bytes& sectionB) {
  DataFile file;
  // A failed opening shows at the first step, as "file not open".
  const IoStatus opened = openExisting(file, fileName, access);
  auto step = [&](IoStatus status, LoadStep at) {
    if (!status.ok()) failStep(file, at, status.code, opened.code, access, layout.end);
  };
  step(seekTo(file, layout.sectionA), kSeekA);
  step(readBlock(file, sectionA.data(), sectionA.size()), kReadA);
  step(seekTo(file, layout.sectionB), kSeekB);
  step(readBlock(file, sectionB.data(), sectionB.size()), kReadB);
  step(closeFile(file), kClose);
}

void readFromImage(const StoredFile& file, const FileLayout& layout, Bytes& sectionA,
                   Bytes& sectionB) {
  auto read = [&](std::uint32_t offset, Bytes& bytes, LoadStep at) {
    if (!readLoadedBytes(file, offset, bytes.data(), bytes.size()))
      haltOnLoad(kIoShortRead, at,
                 storedFileName(file) + ": the file " +
                     tooShortCause(file.inImage->size, layout.end) + ".");
  };
  read(layout.sectionA, sectionA, kReadA);
  read(layout.sectionB, sectionB, kReadB);
}

std::vector<StoredFile> filesInImage(const FileSource& source,
                                     const std::vector<std::string>& names) {
  try {
    return openImageFiles(source.image, names, source.choice);
  } catch (const ImageError& error) {
    haltOnLoad(runtimeCodeOf(error), kSeekA, std::string(error.what()) + ".");
  }
}

}  // namespace

void loadDataFile(StoredFile file, int side, FileAccess access) {
  const FileLayout layout = currentLayout();
  const int count = dataState.recordCount;
  Bytes sectionA(static_cast<std::size_t>(count) * kSectionAPartSize);
  Bytes sectionB(static_cast<std::size_t>(count) * kSectionBPartSize);
  if (file.inImage)
    readFromImage(file, layout, sectionA, sectionB);
  else
    readPlainFile(file.name, access, layout, sectionA, sectionB);

  for (int i = 1; i <= count; ++i) {
    CharacterRecord& record = dataState.records[i][side];
    decodeSectionA(&sectionA[static_cast<std::size_t>(i - 1) * kSectionAPartSize], record);
    decodeSectionB(&sectionB[static_cast<std::size_t>(i - 1) * kSectionBPartSize], record);
    if (dataState.firstEmpty[side] == 0 && isEmptyRecord(record))
      dataState.firstEmpty[side] = static_cast<std::uint16_t>(i);
  }
  // No empty record: the side is full, one past its last record.
  if (dataState.firstEmpty[side] == 0)
    dataState.firstEmpty[side] = static_cast<std::uint16_t>(count + 1);
  noteSideOnFile(side, {std::move(sectionA), std::move(sectionB)}, false);
  dataState.storedFiles[static_cast<std::size_t>(side)] = std::move(file);
}

void loadDataFile(const std::string& fileName, int side, FileAccess access) {
  loadDataFile(plainStoredFile(fileName), side, access);
}

std::vector<StoredFile> locateDataFiles(const std::string& mainName,
                                        const std::string& secondName) {
  const FileSource& source = dataState.fileSource;
  std::vector<std::string> names{mainName};
  if (!secondName.empty()) names.push_back(secondName);
  if (source.image.empty()) {
    std::vector<StoredFile> files{plainStoredFile(resolveDataFileName(mainName))};
    if (!secondName.empty()) files.push_back(plainStoredFile(secondName));
    return files;
  }
  return filesInImage(source, names);
}

StoredFile locateDataFile(const FileSource& source, const std::string& name) {
  if (source.image.empty()) return plainStoredFile(name);
  return std::move(filesInImage(source, {name}).front());
}
