// Filling one side of the record table from a data file.
#pragma once

#include <string>

// Loads records 1 to recordCount of side from fileName in the layout that
// saveMode and saveSlot select. A failure ends the program with the
// run-time error report (103 missing or unreadable, 100 too short).
void loadDataFile(const std::string& fileName, int side);
