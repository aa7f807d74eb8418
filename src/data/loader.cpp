// Loading one side of the record table: open, position, one read per
// section, close; any failure ends the program with a plain note first.
#include "data/loader.h"

#include <string>
#include <vector>

#include "console/os/files.h"
#include "console/os/runtime.h"
#include "data/data_state.h"
#include "data/layout.h"
#include "data/record.h"

namespace {

// Segment of the loader's steps in the error report; the offset is the step.
constexpr std::uint16_t kLoadSegment = 2;
enum LoadStep : std::uint16_t { kSeekA = 2, kReadA = 3, kSeekB = 4, kReadB = 5, kClose = 6 };

std::string openFailureCause(int openError) {
  switch (openError) {
    case kIoNotFound:
    case kIoPathNotFound:
      return "is missing";
    case kIoAccessDenied:
      return "cannot be opened for reading and writing (access denied)";
    default:
      return "cannot be opened (error " + std::to_string(openError) + ")";
  }
}

// The size for the report of a short read; 0 when even that is unknown.
std::uint64_t sizeForReport(DataFile& file) {
  FileInfo info;
  return fileInfo(file, info).ok() ? info.size : 0;
}

// Ends the program for a failed step, after closing the file so that
// nothing stays open when a test carries on.
[[noreturn]] void failStep(DataFile& file, std::uint16_t step, int code, int openError,
                           std::uint32_t needed) {
  const std::string& name = file.name;
  std::string cause;
  if (file.fd < 0) {
    cause = openFailureCause(openError);
  } else if (code == kIoShortRead) {
    cause = "is too short (" + std::to_string(sizeForReport(file)) + " bytes, " +
            std::to_string(needed) + " needed)";
  } else {
    cause = "cannot be read (error " + std::to_string(code) + ")";
  }
  closeAfterFailure(file);
  haltWithRuntimeError(code, IoPlace{kLoadSegment, step}, name + ": the file " + cause + ".");
}

}  // namespace

void loadDataFile(const std::string& fileName, int side) {
  const FileLayout layout = currentLayout();
  const int count = dataState.recordCount;
  std::vector<std::uint8_t> sectionA(static_cast<std::size_t>(count) * kSectionAPartSize);
  std::vector<std::uint8_t> sectionB(static_cast<std::size_t>(count) * kSectionBPartSize);

  DataFile file;
  // A failed opening shows at the first step, as "file not open".
  const IoStatus opened = openExisting(file, fileName);
  auto step = [&](IoStatus status, LoadStep at) {
    if (!status.ok()) failStep(file, at, status.code, opened.code, layout.end);
  };
  step(seekTo(file, layout.sectionA), kSeekA);
  step(readBlock(file, sectionA.data(), sectionA.size()), kReadA);
  step(seekTo(file, layout.sectionB), kSeekB);
  step(readBlock(file, sectionB.data(), sectionB.size()), kReadB);
  step(closeFile(file), kClose);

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
}
