// Writing the record table back into one data file.
#pragma once

#include <string>

// Why a save did not happen; None on success.
enum class SaveFailure { None, DiskFull, NotWritable, Missing, OtherFileSystem, TooShort, Other };

// Rewrites fileName from records 1 to recordCount of side through the save
// engine (storage/save_engine.h): a copy of the file as it is on disk now,
// so that every byte the editor does not interpret is kept, with the two
// record sections of the layout in force written into it. The old content
// gets backupName first; an empty backupName leaves every backup alone (a
// later save of a session keeps its first save's backup). On failure the
// file keeps its previous content and no temporary file is left.
SaveFailure saveDataFile(const std::string& fileName, int side, const std::string& backupName);

// Saves the files loaded: the main file (named again, with its case
// resolved) from side 1, then the second file from side 2, each with the
// backup name chooseBackupNames gives it. Stops at the first failure, so
// that the second file is not written after the main one failed.
SaveFailure saveAll();
