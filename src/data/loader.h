// Filling one side of the record table from a data file.
#pragma once

#include <string>

// Loads records 1 to recordCount of side from fileName in the layout that
// saveMode and saveSlot select, and sets firstEmpty (recordCount + 1 when no
// record is empty). A failure ends the program with a line naming the file
// and the cause, then the run-time error report (103 missing or unreadable,
// 100 too short) at 0002:step: 2 seek to section A, 3 read it, 4 seek to
// section B, 5 read it, 6 close.
void loadDataFile(const std::string& fileName, int side);
