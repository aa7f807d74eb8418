// Helpers of the data tests: the loader's outcome. Fault injection into the
// file services' system calls is in support/fault_injection.h.
#pragma once

#include <string>

#include "console/os/files.h"
#include "support/fault_injection.h"

// The loader's outcome: the exit code and report of a halt, or 0 and "".
struct LoadOutcome {
  int exitCode = 0;
  std::string report;
};
LoadOutcome tryLoad(const std::string& fileName, int side,
                    FileAccess access = FileAccess::ReadWrite);
