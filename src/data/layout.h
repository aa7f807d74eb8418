// Where the record sections lie in the base file and in one slot of the
// save file.
#pragma once

#include <cstdint>

constexpr int kBaseRecordCount = 100;
constexpr int kSaveRecordCount = 380;
constexpr int kMaxRecordCount = 380;
constexpr int kSaveSlots = 10;

constexpr std::uint32_t kBaseSectionB = 3100;
constexpr std::uint32_t kBaseFileEnd = 6900;
constexpr std::uint32_t kSlotStride = 35996;
constexpr std::uint32_t kSectionAInSlot = 5544;
constexpr std::uint32_t kSlotGap = 620;

struct FileLayout {
  std::uint32_t sectionA;  // offset of section A
  std::uint32_t sectionB;  // offset of section B
  std::uint32_t end;       // first byte after section B: the shortest file that loads
  int recordCount;
};

FileLayout baseLayout();
FileLayout saveSlotLayout(int slot);
