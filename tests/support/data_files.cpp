// Patterned data-file bytes for tests.
#include "support/data_files.h"

#include "data/record.h"

// Locates numbered records in two sections and fills them with test content. Numbers start at 1,
// so record 3 lies two part sizes past its section's start.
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
    // Offsets grow with i, so the first one past a short file ends the marking. With inUse 2,
    // record 1 gets 0x89, record 2 gets 0x8A and record 3 gets 0.
    if (b >= size) break;
    // A name byte that is never 0 for a record in use, 0 for an empty one.
    bytes[b] = i <= inUse ? static_cast<char>(0x88 + i % 8) : '\0';
  }
  return bytes;
}

std::string withRecords(std::string bytes, const FileLayout& layout,
                        const std::vector<CharacterRecord>& records) {
  // The encoders write in place through raw pointers, so bytes must already span both parts of
  // each record given.
  for (std::size_t i = 0; i < records.size(); ++i) {
    const int record = static_cast<int>(i) + 1;
    encodeSectionA(records[i],
                   reinterpret_cast<std::uint8_t*>(&bytes[sectionAOffset(layout, record)]));
    encodeSectionB(records[i],
                   reinterpret_cast<std::uint8_t*>(&bytes[sectionBOffset(layout, record)]));
  }
  return bytes;
}
