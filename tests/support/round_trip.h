// The round trip of the dump: what --dump writes, imported unchanged, must
// leave every file as it was. Shared by the property test and the fuzz entry.
#pragma once

#include <string>
#include <vector>

// The three ways of writing a dump that the import reads back.
struct DumpVariant {
  const char* format;  // "json" or "csv"
  bool bom;
};
extern const DumpVariant kDumpVariants[3];

// In the current directory: dumps what loadArguments load, in variant's
// format, of the records in use or (allRecords) of all records, imports
// that dump with the same arguments, and checks that the import finds
// nothing to change and that every file keeps its bytes. Empty when all
// holds, else what went wrong. A load that fails makes no round trip: "".
std::string roundTripProblem(const std::vector<std::string>& loadArguments, DumpVariant variant,
                             bool allRecords);
