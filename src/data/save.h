// Writing the record tables back into the data files.
#pragma once

#include <string>

// Asks on the message line and saves both files on "y" or "Y". The answer
// key stays in rosterState.lastKey.
void savePrompt();

// Why a save did not happen; None on success.
enum class SaveFailure { None, DiskFull, NotWritable, Missing, OtherFileSystem, TooShort, Other };

// Rewrites fileName from records 1 to recordCount of side, keeping every
// byte the editor does not interpret and the old content as the backup.
// On failure every file keeps its previous content.
SaveFailure saveDataFile(const std::string& fileName, int side, const std::string& backupName);
