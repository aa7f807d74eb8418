// Writing the record table back into the data files.
#pragma once

#include <string>
#include <vector>

#include "storage/stored_file.h"

// Why a save did not happen; None on success.
enum class SaveFailure {
  None,
  DiskFull,
  NotWritable,
  Missing,
  OtherFileSystem,
  TooShort,
  ImageChanged,  // the disk image is not as loaded: an emulator may have written it
  Other
};

// The failure that a call's run-time code stands for (console/os/runtime.h).
SaveFailure saveFailureOf(int code);

// Why, in words for a line of stderr: "the disk is full".
const char* saveFailureWords(SaveFailure failure);

// A side whose records are saved, and the file they go into.
struct SideFile {
  int side;
  StoredFile* file;
};

// Rewrites the files from records 1 to recordCount of their sides in one
// save through the save engine (storage/stored_file.h): a copy of the
// target as it is on disk now, so that every byte the editor does not
// interpret is kept, with the two record sections of the layout in force
// written into it for each file. The files share one target: one plain
// file, or files inside one disk image. The old content gets backupName
// first; an empty backupName leaves every backup alone (a later save of a
// session keeps its first save's backup). On failure the target keeps its
// previous content and no temporary file is left; on success each side
// counts as saved (data/file_state.h).
SaveFailure saveDataFiles(const std::vector<SideFile>& files, const std::string& backupName);
// The same for one file.
SaveFailure saveDataFile(StoredFile& file, int side, const std::string& backupName);

// Saves the files loaded as one save (data/save_targets.h: the main file
// from side 1, then the second file from side 2, the files of one image in
// one save). Only what is still unsaved is written: a target whose sides
// this session has written and not changed since is left alone (unless it
// is the same file as one just written, which it then follows, as it always
// did), so that a retry after a failure writes only the rest. Only a
// target's first save in the session makes its backup, which so keeps the
// file as it was loaded. Stops at the first failure, so that the second
// file is not written after the main one failed. When every file is saved,
// modified is cleared and the recovery file removed (data/recovery.h:
// discardRecovery). With only the changed files, a target none of whose
// sides differs from its file is left alone, its backup too, as the import
// and --set save: a run that changes one file does not write the other.
enum class SaveScope { EveryFile, ChangedFiles };
SaveFailure saveAll(SaveScope scope = SaveScope::EveryFile);

// After a failed saveAll: the main file was saved and the second file, a
// plain file of its own, was not. Files inside one disk image are one save
// of the image, saved or not together.
bool onlyTheMainFileSaved();
