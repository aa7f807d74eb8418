// Filling one side of the record table from a data file.
#pragma once

#include <string>
#include <vector>

#include "console/os/files.h"
#include "storage/stored_file.h"

// Loads records 1 to recordCount of side from file in the layout that
// saveMode and saveSlot select, sets firstEmpty (recordCount + 1 when no
// record is empty) and keeps file as the side's stored file. A failure ends
// the program with a line naming the file and the cause, then the run-time
// error report (103 missing or unreadable, 100 too short) at 0002:step: 2
// seek to section A, 3 read it, 4 seek to section B, 5 read it, 6 close.
// access is how a plain file is opened (a file in an image is read already).
void loadDataFile(StoredFile file, int side, FileAccess access = FileAccess::ReadWrite);
// The same for the plain file fileName.
void loadDataFile(const std::string& fileName, int side, FileAccess access = FileAccess::ReadWrite);

// The stored files of the main file and, when secondName is not empty, the
// second file, from dataState.fileSource. In the current directory: the
// main name with its case fallback (resolveDataFileName), the second as
// given. Inside a disk image: found as openImageFiles finds them, the second
// in the main file's directory unless its name has a directory part. A
// failure in the image ends the program as a failed load does, at the first
// step: the image's message, then the report with the image error's code
// (runtimeCodeOf: 2 for a file not in the image, 157 for a bad image).
std::vector<StoredFile> locateDataFiles(const std::string& mainName, const std::string& secondName);
// One file named in source as locateDataFiles finds the main file, without
// the case fallback of a plain name; a failure in the image ends the
// program the same way.
StoredFile locateDataFile(const FileSource& source, const std::string& name);
