// Saving data files: the record sections encoded into one buffer each and
// patched by the save engine into a copy of the file, or of the disk image
// that holds the files.
#include "data/save.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "console/os/runtime.h"
#include "data/data_state.h"
#include "data/file_names.h"
#include "data/file_state.h"
#include "data/layout.h"
#include "data/recovery.h"
#include "data/save_targets.h"
#include "storage/save_engine.h"
#include "storage/stored_file.h"

SaveFailure saveFailureOf(int code) {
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

const char* saveFailureWords(SaveFailure failure) {
  switch (failure) {
    case SaveFailure::DiskFull:
      return "the disk is full";
    case SaveFailure::NotWritable:
      return "a file or the current directory is not writable";
    case SaveFailure::Missing:
      return "a file is missing";
    case SaveFailure::OtherFileSystem:
      return "a file is on another file system than the current directory";
    case SaveFailure::TooShort:
      return "a file has become shorter than when it was loaded";
    case SaveFailure::ImageChanged:
      return "the disk image changed since it was loaded (is an emulator using it?)";
    case SaveFailure::None:
    case SaveFailure::Other:
      break;
  }
  return "a disk error";
}

SaveFailure saveDataFiles(const std::vector<SideFile>& files, const std::string& backupName) {
  const FileLayout layout = currentLayout();
  // Two sections a file; the patches point into them.
  std::vector<SideSections> sections;
  sections.reserve(files.size());
  std::vector<StoredPatch> patches;
  for (const SideFile& file : files) {
    sections.push_back(encodeSide(file.side));
    patches.push_back({file.file, {layout.sectionA, sections.back().a}});
    patches.push_back({file.file, {layout.sectionB, sections.back().b}});
  }
  // A file that shrank since it was loaded cannot take its sections: the
  // engine refuses patches past the end (too short).
  const SaveResult result = saveStoredFiles(patches, backupName);
  if (result.step == SaveStep::Changed) return SaveFailure::ImageChanged;
  if (!result.ok()) return saveFailureOf(result.status.code);
  for (std::size_t k = 0; k < files.size(); ++k)
    noteSideOnFile(files[k].side, std::move(sections[k]), true);
  return SaveFailure::None;
}

SaveFailure saveDataFile(StoredFile& file, int side, const std::string& backupName) {
  return saveDataFiles({{side, &file}}, backupName);
}

namespace {

// A target is written when a side of it is unsaved (or, with only the
// changed files, differs from its file), or when it is the same plain file
// as a target this save has just written (one file loaded as both sides:
// the second side follows the first, as it always did).
bool needsWriting(const SaveTarget& target, const std::vector<std::string>& written,
                  SaveScope scope) {
  const bool unsaved =
      std::any_of(target.files.begin(), target.files.end(), [&](const SideFile& file) {
        return scope == SaveScope::ChangedFiles ? !sideMatchesFile(file.side)
                                                : !sideIsSaved(file.side);
      });
  const std::string& name = target.files.front().file->name;
  return unsaved || std::any_of(written.begin(), written.end(), [&](const std::string& earlier) {
           return namesSameFile(earlier, name);
         });
}

bool savedThisSession(const SaveTarget& target) {
  return std::any_of(target.files.begin(), target.files.end(), [](const SideFile& file) {
    return dataState.onFile[static_cast<std::size_t>(file.side)].savedThisSession;
  });
}

}  // namespace

SaveFailure saveAll(SaveScope scope) {
  std::vector<std::string> written;
  for (const SaveTarget& target : planSaves()) {
    if (!needsWriting(target, written, scope)) continue;
    const SaveFailure failure =
        saveDataFiles(target.files, savedThisSession(target) ? std::string() : target.backup);
    if (failure != SaveFailure::None) return failure;
    written.push_back(target.files.front().file->name);
  }
  dataState.modified = false;
  discardRecovery();
  return SaveFailure::None;
}

bool onlyTheMainFileSaved() {
  return dataState.hasSecondFile && !dataState.storedFiles[1].inImage && sideIsSaved(1) &&
         !sideIsSaved(2);
}
