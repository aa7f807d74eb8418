// Helpers of the data tests: file bytes, fault injection into the file
// services' system calls, and a backend that keeps what each pause showed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/memory_backend.h"
#include "data/layout.h"
#include "data/record.h"
#include "support/pattern_bytes.h"

// A base or save file of size bytes whose sections hold count records:
// records 1 to inUse named, the rest empty, every other byte patterned.
std::string dataFileBytes(const FileLayout& layout, std::size_t size, int inUse,
                          std::uint32_t seed);

// The loader's outcome: the exit code and report of a halt, or 0 and "".
struct LoadOutcome {
  int exitCode = 0;
  std::string report;
};
LoadOutcome tryLoad(const std::string& fileName, int side);

// The section-B part of a record in the file bytes.
std::size_t sectionBOffset(const FileLayout& layout, int record);
std::size_t sectionAOffset(const FileLayout& layout, int record);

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

// Remembers the message line (screen row 23) at every pause.
class PauseRecorder : public MemoryBackend {
 public:
  void sleepMs(int milliseconds) override;
  std::vector<std::string> shownAtPause;  // Shift-JIS bytes
};
