// Saving one data file: the record sections encoded into one buffer each
// and patched by the save engine into a copy of the file.
#include "data/save.h"

#include <cstdint>
#include <vector>

#include "console/os/runtime.h"
#include "data/data_state.h"
#include "data/file_names.h"
#include "data/layout.h"
#include "data/record.h"
#include "storage/save_engine.h"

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

}  // namespace

SaveFailure saveDataFile(const std::string& fileName, int side, const std::string& backupName) {
  const FileLayout layout = currentLayout();
  const auto count = static_cast<std::size_t>(dataState.recordCount);
  Bytes sectionA(count * kSectionAPartSize);
  Bytes sectionB(count * kSectionBPartSize);
  for (std::size_t n = 0; n < count; ++n) {
    const CharacterRecord& record = dataState.records[n + 1][side];
    encodeSectionA(record, &sectionA[n * kSectionAPartSize]);
    encodeSectionB(record, &sectionB[n * kSectionBPartSize]);
  }
  // A file that shrank since it was loaded cannot take its sections: the
  // engine refuses patches past the end (too short).
  const SaveResult result = savePatched(
      {fileName, {{layout.sectionA, sectionA}, {layout.sectionB, sectionB}}, {}, {}, backupName});
  return result.ok() ? SaveFailure::None : failureOf(result.status.code);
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
