// Saving one data file: the record sections encoded into one buffer each
// and patched by the save engine into a copy of the file.
#include "data/save.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "console/os/runtime.h"
#include "data/data_state.h"
#include "data/file_names.h"
#include "data/file_state.h"
#include "data/layout.h"
#include "data/recovery.h"
#include "storage/save_engine.h"

namespace {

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
  SideSections sections = encodeSide(side);
  // A file that shrank since it was loaded cannot take its sections: the
  // engine refuses patches past the end (too short).
  const SaveResult result =
      savePatched({fileName,
                   {{layout.sectionA, sections.a}, {layout.sectionB, sections.b}},
                   {},
                   {},
                   backupName});
  if (!result.ok()) return failureOf(result.status.code);
  noteSideOnFile(side, std::move(sections), true);
  return SaveFailure::None;
}

SaveFailure saveAll() {
  dataState.mainFileName = mainDataFileName();
  std::vector<std::string> files{dataState.mainFileName};
  if (dataState.hasSecondFile) files.push_back(dataState.secondFileName);
  const std::vector<std::string> backups = chooseBackupNames(files);
  bool mainWritten = false;
  for (std::size_t k = 0; k < files.size(); ++k) {
    const int side = static_cast<int>(k) + 1;
    const bool followsMain = k > 0 && mainWritten && namesSameFile(files[0], files[k]);
    if (sideIsSaved(side) && !followsMain) continue;
    const std::string& backup = dataState.onFile[side].savedThisSession ? "" : backups[k];
    const SaveFailure failure = saveDataFile(files[k], side, backup);
    if (failure != SaveFailure::None) return failure;
    mainWritten = mainWritten || k == 0;
  }
  dataState.modified = false;
  discardRecovery();
  return SaveFailure::None;
}
