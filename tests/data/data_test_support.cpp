// Helpers of the data tests.
#include "data_test_support.h"

#include "console/console.h"
#include "console/os/runtime.h"
#include "data/loader.h"
#include "support/session.h"

std::size_t sectionAOffset(const FileLayout& layout, int record) {
  return layout.sectionA + static_cast<std::size_t>(record - 1) * kSectionAPartSize;
}

std::size_t sectionBOffset(const FileLayout& layout, int record) {
  return layout.sectionB + static_cast<std::size_t>(record - 1) * kSectionBPartSize;
}

std::string dataFileBytes(const FileLayout& layout, std::size_t size, int inUse,
                          std::uint32_t seed) {
  std::string bytes = patternBytes(size, seed);
  for (int i = 1; i <= layout.recordCount; ++i) {
    const std::size_t b = sectionBOffset(layout, i);
    if (b >= size) break;
    // A name byte that is never 0 for a record in use, 0 for an empty one.
    bytes[b] = i <= inUse ? static_cast<char>(0x88 + i % 8) : '\0';
  }
  return bytes;
}

LoadOutcome tryLoad(const std::string& fileName, int side) {
  try {
    loadDataFile(fileName, side);
    return {};
  } catch (const ProgramHalt& halt) {
    return {halt.exitCode, halt.report};
  }
}

void PauseRecorder::sleepMs(int milliseconds) {
  shownAtPause.push_back(consoleScreen().rowBytes(23));
  MemoryBackend::sleepMs(milliseconds);
}
