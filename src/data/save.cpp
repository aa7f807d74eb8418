// Saving data files: the record sections encoded into one buffer each and
// patched by the save engine into a copy of the file, or of the disk image
// that holds the files.
#include "data/save.h"

#include <cstdint>
#include <vector>

#include "console/os/runtime.h"
#include "data/data_state.h"
#include "data/file_names.h"
#include "data/layout.h"
#include "data/record.h"
#include "data/save_targets.h"
#include "storage/save_engine.h"
#include "storage/stored_file.h"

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

// The two record sections of side, encoded.
void encodeSections(int side, Bytes& sectionA, Bytes& sectionB) {
  const auto count = static_cast<std::size_t>(dataState.recordCount);
  sectionA.resize(count * kSectionAPartSize);
  sectionB.resize(count * kSectionBPartSize);
  for (std::size_t n = 0; n < count; ++n) {
    const CharacterRecord& record = dataState.records[n + 1][side];
    encodeSectionA(record, &sectionA[n * kSectionAPartSize]);
    encodeSectionB(record, &sectionB[n * kSectionBPartSize]);
  }
}

}  // namespace

SaveFailure saveDataFiles(const std::vector<SideFile>& files, const std::string& backupName) {
  const FileLayout layout = currentLayout();
  // Two sections a file; the patches point into them.
  std::vector<Bytes> sections(2 * files.size());
  std::vector<StoredPatch> patches;
  for (std::size_t k = 0; k < files.size(); ++k) {
    Bytes& sectionA = sections[2 * k];
    Bytes& sectionB = sections[2 * k + 1];
    encodeSections(files[k].side, sectionA, sectionB);
    patches.push_back({files[k].file, {layout.sectionA, sectionA}});
    patches.push_back({files[k].file, {layout.sectionB, sectionB}});
  }
  // A file that shrank since it was loaded cannot take its sections: the
  // engine refuses patches past the end (too short).
  const SaveResult result = saveStoredFiles(patches, backupName);
  if (result.step == SaveStep::Changed) return SaveFailure::ImageChanged;
  return result.ok() ? SaveFailure::None : failureOf(result.status.code);
}

SaveFailure saveDataFile(StoredFile& file, int side, const std::string& backupName) {
  return saveDataFiles({{side, &file}}, backupName);
}

SaveFailure saveAll() {
  for (const SaveTarget& target : planSaves()) {
    const SaveFailure failure = saveDataFiles(target.files, target.backup);
    if (failure != SaveFailure::None) return failure;
  }
  return SaveFailure::None;
}
