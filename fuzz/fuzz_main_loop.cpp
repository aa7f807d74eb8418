// Fuzz entry for the main loop: any key sequence over the sample files, with
// the in-memory backend and its virtual clock. The record table is checked
// before every key; at the end a save must give back each file's length and
// every byte outside the record sections.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/startup.h"
#include "console/console.h"
#include "console/memory_backend.h"
#include "data/data_state.h"
#include "data/layout.h"
#include "data/record.h"
#include "data/save.h"
#include "fuzz_checks.h"
#include "page/roster_state.h"
#include "page/save_prompt.h"
#include "storage/save_engine.h"
#include "support/session.h"
#include "support/temp_dir.h"

namespace {

// A data file of the run and the side it is loaded into.
struct LoadedFile {
  std::string name;
  int side;
};

// Input: one byte choosing the start (the base file alone, with the second
// base file as side 2, or one of the ten save slots), then the keys.
struct Start {
  std::vector<std::string> arguments;
  std::vector<LoadedFile> files;
  FileLayout layout;
};

Start startOf(std::uint8_t selector) {
  const int choice = selector % (2 + kSaveSlots);
  if (choice == 0) return Start{{}, {{"kvdata.q8", 1}}, baseLayout()};
  if (choice == 1) return Start{{"sub.q8"}, {{"kvdata.q8", 1}, {"sub.q8", 2}}, baseLayout()};
  const int slot = choice - 2;
  return Start{{"-s" + std::to_string(slot)}, {{"savedata.q8", 1}}, saveSlotLayout(slot)};
}

const std::string& sampleBytes(const std::string& name) {
  static std::map<std::string, std::string> samples;
  auto found = samples.find(name);
  if (found == samples.end())
    found =
        samples.emplace(name, readFileBytes(std::string(ROSTEREDIT_SAMPLE_DIR) + "/" + name)).first;
  return found->second;
}

std::string recordText(int record, int side) {
  return "record " + std::to_string(record) + " of side " + std::to_string(side);
}

// Records 1 to firstEmpty - 1 are in use and the rest are empty: the sample
// files hold their entries in use from record 1 on without a gap, and copy
// and delete must keep it so.
void checkSide(int side) {
  const int firstEmpty = dataState.firstEmpty[side];
  const int recordCount = dataState.recordCount;
  if (firstEmpty < 1 || firstEmpty > recordCount + 1)
    invariantBroken("firstEmpty " + std::to_string(firstEmpty) + " of side " +
                    std::to_string(side) + " lies outside the table");
  for (int i = 1; i <= recordCount; ++i) {
    const bool inUse = !isEmptyRecord(dataState.records[i][side]);
    if (inUse != (i < firstEmpty))
      invariantBroken(recordText(i, side) + (inUse ? " is in use" : " is empty") +
                      ", but firstEmpty is " + std::to_string(firstEmpty));
  }
}

void checkState() {
  checkSide(1);
  if (dataState.hasSecondFile)
    checkSide(2);
  else if (dataState.firstEmpty[2] != 0)
    invariantBroken("firstEmpty of side 2 changed without a second file");

  const int side = rosterState.currentSide;
  if (side != 1 && !(side == 2 && dataState.hasSecondFile))
    invariantBroken("side " + std::to_string(side) + " is shown");
  if (rosterState.cursorRow < 1 || rosterState.cursorRow > 19 || rosterState.cursorRow % 2 == 0)
    invariantBroken("cursor on window row " + std::to_string(rosterState.cursorRow));
  if (rosterState.currentPage < 0 || rosterState.currentPage >= dataState.pageCount[side])
    invariantBroken("page " + std::to_string(rosterState.currentPage) + " of " +
                    std::to_string(dataState.pageCount[side]) + " is shown");
  checkScreen(consoleScreen());
}

// Checks the state whenever the program waits for a key, that is after the
// previous key has done all it does (the first wait comes after loading).
class CheckingKeys : public MemoryBackend {
 public:
  std::uint8_t nextKeyByte() override {
    checkState();
    return MemoryBackend::nextKeyByte();
  }
};

// Section A of the side's records, then section B.
std::string sectionBytes(const FileLayout& layout, int side) {
  std::string a, b;
  for (int i = 1; i <= layout.recordCount; ++i) {
    const std::string bytes = recordBytes(dataState.records[i][side]);
    a += bytes.substr(0, kSectionAPartSize);
    b += bytes.substr(kSectionAPartSize);
  }
  return a + b;
}

// The saved file has the sample's length and bytes, except in the record
// sections, which hold the side's records.
void checkSavedFile(const LoadedFile& loaded, const FileLayout& layout) {
  const std::string& before = sampleBytes(loaded.name);
  const std::string after = readFileBytes(loaded.name);
  if (after.size() != before.size())
    invariantBroken(loaded.name + " saved with " + std::to_string(after.size()) + " bytes, not " +
                    std::to_string(before.size()));
  const std::size_t endA = layout.sectionA + std::size_t{kSectionAPartSize} *
                                                 static_cast<std::size_t>(layout.recordCount);
  const std::size_t endB = layout.sectionB + std::size_t{kSectionBPartSize} *
                                                 static_cast<std::size_t>(layout.recordCount);
  const auto stretch = [](const std::string& bytes, std::size_t from, std::size_t to) {
    return bytes.substr(from, to - from);
  };
  if (stretch(after, 0, layout.sectionA) != stretch(before, 0, layout.sectionA) ||
      stretch(after, endA, layout.sectionB) != stretch(before, endA, layout.sectionB) ||
      stretch(after, endB, after.size()) != stretch(before, endB, before.size()))
    invariantBroken(loaded.name + " changed outside its record sections");
  if (stretch(after, layout.sectionA, endA) + stretch(after, layout.sectionB, endB) !=
      sectionBytes(layout, loaded.side))
    invariantBroken(loaded.name + " does not hold the records of side " +
                    std::to_string(loaded.side));
}

void saveAndCheck(const Start& start) {
  MemoryBackend answer;
  startConsole(answer);
  answer.type("y");
  savePrompt();
  if (dataState.modified) invariantBroken("the save failed");
  if (fileExists(kTempFileName)) invariantBroken("the save left its temporary file");
  for (const LoadedFile& file : start.files) checkSavedFile(file, start.layout);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const TempDir directory;
  const Start start = startOf(data[0]);
  for (const LoadedFile& file : start.files) writeFileBytes(file.name, sampleBytes(file.name));

  CheckingKeys keys;
  keys.type(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  std::string report;
  try {
    runEditor(start.arguments, keys, report);
  } catch (const KeyScriptExhausted&) {
    // The keys ran out while the program waited for more.
  }
  checkState();
  // Once at the end is enough: nothing may ever write there, so a stray
  // write stays visible.
  checkRecordsOutsideTable();
  saveAndCheck(start);
  return 0;
}
