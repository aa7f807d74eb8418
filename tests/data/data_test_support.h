// Helpers of the data tests: file bytes, the loader's outcome, fault
// injection (support/fault_injection.h), and a backend that keeps what each
// pause showed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/memory_backend.h"
#include "data/layout.h"
#include "data/record.h"
#include "support/fault_injection.h"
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

// Remembers the message line (screen row 23) at every pause.
class PauseRecorder : public MemoryBackend {
 public:
  void sleepMs(int milliseconds) override;
  std::vector<std::string> shownAtPause;  // Shift-JIS bytes
};
