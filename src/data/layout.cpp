// Section offsets of the two file kinds.
#include "data/layout.h"

#include "data/record.h"

FileLayout baseLayout() { return FileLayout{0, kBaseSectionB, kBaseFileEnd, kBaseRecordCount}; }

// Slot 1 has section A at 35996 + 5544 = 41540, section B at 41540 + 11780 + 620 = 53940, and its
// end at 53940 + 14440 = 68380.
FileLayout saveSlotLayout(int slot) {
  const std::uint32_t slotBase = static_cast<std::uint32_t>(slot) * kSlotStride;
  const std::uint32_t sectionA = slotBase + kSectionAInSlot;
  const std::uint32_t sectionB = sectionA + kSaveRecordCount * kSectionAPartSize + kSlotGap;
  return FileLayout{sectionA, sectionB, sectionB + kSaveRecordCount * kSectionBPartSize,
                    kSaveRecordCount};
}
