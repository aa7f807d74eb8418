// What the benchmark programs share: the sample files and a record table
// loaded from them.
#pragma once

#include <string>

// The path of a file that the sample generator wrote at build time.
std::string samplePath(const std::string& name);

// Resets every global as a session start does (in-memory backend of the
// session installed) and loads the sample kvdata.q8 as side 1 and sub.q8 as
// side 2, with their page counts.
void loadSampleBaseFiles();
