// Writing the record table back into one data file.
#pragma once

#include <cstdint>
#include <string>

// Why a save did not happen; None on success.
enum class SaveFailure { None, DiskFull, NotWritable, Missing, OtherFileSystem, TooShort, Other };

// Rewrites fileName from records 1 to recordCount of side, keeping every
// byte the editor does not interpret (as the file holds them now) and the
// old content under backupName. On failure every file keeps its previous
// content and no temporary file is left.
SaveFailure saveDataFile(const std::string& fileName, int side, const std::string& backupName);

// Saves the files loaded: the main file (named again, with its case
// resolved) from side 1, then the second file from side 2, each with the
// backup name chooseBackupNames gives it. Stops at the first failure, so
// that the second file is not written after the main one failed.
SaveFailure saveAll();

// The temporary names in the current directory: the new content, and the
// new backup until it replaces the older one.
constexpr char kTempFileName[] = "tmp.$$$";
constexpr char kTempBackupName[] = "bak.$$$";
