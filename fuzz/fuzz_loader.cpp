// Fuzz entry for loadDataFile: any file bytes and lengths, in base mode and
// in every slot of save mode, loaded into either side.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "console/os/runtime.h"
#include "data/data_state.h"
#include "data/layout.h"
#include "data/loader.h"
#include "data/record.h"
#include "fuzz_checks.h"
#include "support/session.h"
#include "support/temp_dir.h"

namespace {

// Every record starts as this, so that a record the loader should not touch
// can be told from one it wrote.
constexpr std::uint8_t kUntouched = 0xA5;

// Decoding a filled buffer, rather than filling the struct itself, gives every field a value the
// decoders produce, so that recordBytes can compare this record with those of the table.
CharacterRecord untouchedRecord() {
  std::uint8_t bytes[kSectionAPartSize + kSectionBPartSize];
  std::memset(bytes, kUntouched, sizeof bytes);
  CharacterRecord record{};
  decodeSectionA(bytes, record);
  decodeSectionB(bytes + kSectionAPartSize, record);
  return record;
}

// The loaded side holds the file's records, the first empty one (or one
// past the last) is firstEmpty, and nothing else of the table changed.
void checkLoaded(const std::string& file, const FileLayout& layout, int side) {
  const std::string untouched = recordBytes(untouchedRecord());
  int firstEmpty = 0;
  // The loops also visit record 0, side 0 and the records past recordCount, none of which a load
  // may write; all of them must still hold the fill.
  for (int i = 0; i <= kMaxRecordCount; ++i) {
    for (int s = 0; s <= 2; ++s) {
      const std::string bytes = recordBytes(dataState.records[i][s]);
      const bool loaded = s == side && i >= 1 && i <= layout.recordCount;
      if (!loaded) {
        if (bytes != untouched)
          invariantBroken("record " + std::to_string(i) + " of side " + std::to_string(s) +
                          " was written, though not loaded");
        continue;
      }
      // Record 1 lies at the start of both sections, hence i - 1: record 3 has its A part two part
      // sizes into section A and its B part two part sizes into section B.
      const std::size_t a = layout.sectionA + static_cast<std::size_t>(i - 1) * kSectionAPartSize;
      const std::size_t b = layout.sectionB + static_cast<std::size_t>(i - 1) * kSectionBPartSize;
      if (bytes != file.substr(a, kSectionAPartSize) + file.substr(b, kSectionBPartSize))
        invariantBroken("record " + std::to_string(i) + " differs from the file");
      // A zero first byte in the B part marks a record as empty. Only the first such record
      // counts, though later ones may be in use again.
      if (firstEmpty == 0 && file[b] == 0) firstEmpty = i;
    }
  }
  // With no empty record among 5, the expected value is 6.
  if (firstEmpty == 0) firstEmpty = layout.recordCount + 1;
  if (dataState.firstEmpty[side] != firstEmpty)
    invariantBroken("firstEmpty " + std::to_string(dataState.firstEmpty[side]) +
                    ", first empty record " + std::to_string(firstEmpty));
  // 3 - side turns 1 into 2 and 2 into 1. The other side must still have the 0 it had after
  // resetDataState.
  if (dataState.firstEmpty[3 - side] != 0) invariantBroken("firstEmpty of the other side changed");
}

}  // namespace

// The first byte selects mode, slot and side, so an empty input has nothing to run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // Static, so that one folder serves all inputs of the process; the file in it is written anew
  // for each.
  static const TempDir scratch;
  const LoaderSelection selection = loaderSelectionOf(data[0]);
  const FileLayout layout = selection.saveMode ? saveSlotLayout(selection.slot) : baseLayout();
  const std::string file = loaderFileBytes(selection, data, size);
  const std::string fileName = scratch.file("fuzz.q8");
  writeFileBytes(fileName, file);

  // loadDataFile is given only a name and a side, so mode, slot and record count must be in
  // dataState before the call.
  resetDataState();
  dataState.saveMode = selection.saveMode;
  dataState.saveSlot = static_cast<std::uint16_t>(selection.slot);
  dataState.recordCount = static_cast<std::uint16_t>(layout.recordCount);
  const CharacterRecord untouched = untouchedRecord();
  for (auto& row : dataState.records)
    for (CharacterRecord& record : row) record = untouched;

  // Compared after both outcomes, so that a file left open on the way out through ProgramHalt is
  // noticed too.
  const int descriptorsBefore = openDescriptors();
  // A file that ends exactly at layout.end is long enough, and bytes after it must not make the
  // load fail.
  const bool longEnough = file.size() >= layout.end;
  try {
    loadDataFile(fileName, selection.side);
    if (!longEnough) invariantBroken("a file shorter than its sections loaded");
    checkLoaded(file, layout, selection.side);
  } catch (const ProgramHalt& halt) {
    if (longEnough) invariantBroken("a file long enough failed to load: " + halt.report);
    if (halt.exitCode != kIoShortRead || halt.report.find("Runtime error 100") == std::string::npos)
      invariantBroken("a short file ended with code " + std::to_string(halt.exitCode) + ": " +
                      halt.report);
  }
  if (openDescriptors() != descriptorsBefore) invariantBroken("the loader left a file open");
  return 0;
}
