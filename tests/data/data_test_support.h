// Helpers of the data tests: the loader's outcome, and fault injection into
// the file services' system calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The loader's outcome: the exit code and report of a halt, or 0 and "".
struct LoadOutcome {
  int exitCode = 0;
  std::string report;
};
LoadOutcome tryLoad(const std::string& fileName, int side);

// While alive, the file services' system calls are counted, and call
// failAt (1-based; 0 for none) fails with error, once or from there on.
struct FaultPlan {
  int failAt = 0;
  bool fromThereOn = false;
  int error = 0;
};
class FaultInjection {
 public:
  explicit FaultInjection(FaultPlan plan);
  ~FaultInjection();
  FaultInjection(const FaultInjection&) = delete;
  FaultInjection& operator=(const FaultInjection&) = delete;
  int calls() const;
  int failures() const;
  // Names of the calls made, in order ("open", "write", ...).
  const std::vector<std::string>& trace() const;
};
