// Helpers of the data tests.
#include "data_test_support.h"

#include "console/os/runtime.h"
#include "data/loader.h"

// Turns a halt thrown by the loader into a value that tests can compare.
LoadOutcome tryLoad(const std::string& fileName, int side, FileAccess access) {
  try {
    loadDataFile(fileName, side, access);
    return {};
  } catch (const ProgramHalt& halt) {
    // Other exception types pass through to the caller.
    return {halt.exitCode, halt.report};
  }
}
