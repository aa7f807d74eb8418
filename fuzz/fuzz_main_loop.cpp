// Fuzz entry for the main loop: any key sequence over the sample files, with
// the in-memory backend and its virtual clock, and the files in memory. The
// roster's state is checked before every key, the screen and the whole
// record table whenever the screen is shown; at the end, undoing every
// change must give back the table as loaded and redoing them the table as
// the keys left it, and a save must give back each file's length and every
// byte outside the record sections.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/memory_backend.h"
#include "console/os/runtime.h"
#include "data/data_state.h"
#include "data/layout.h"
#include "data/record.h"
#include "data/undo_history.h"
#include "fuzz_checks.h"
#include "memory_files.h"
#include "page/roster_state.h"
#include "page/save_prompt.h"
#include "storage/save_engine.h"
#include "support/session.h"
#include "support/temp_dir.h"

namespace {

constexpr std::size_t kDrainingEscapes = 8;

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

// What the save left under a name.
std::string_view savedBytes(const std::string& name) {
  const std::string* bytes = memoryFileBytes(name);
  if (bytes == nullptr) invariantBroken("the save left no file named " + name);
  return *bytes;
}

std::string recordText(int record, int side) {
  return "record " + std::to_string(record) + " of side " + std::to_string(side);
}

[[noreturn]] void recordBroken(int record, int side, int firstEmpty) {
  invariantBroken(recordText(record, side) +
                  (isEmptyRecord(dataState.records[record][side]) ? " is empty" : " is in use") +
                  ", but firstEmpty is " + std::to_string(firstEmpty));
}

// Records 1 to firstEmpty - 1 are in use and the rest are empty: the sample
// files hold their entries in use from record 1 on without a gap, and copy
// and delete must keep it so. Every key has the records on either side of
// firstEmpty checked; the whole side, a pass over the table too costly for
// every key, whenever the screen is shown and at the end of the input, so
// that a gap a key made is found at the latest then.
void checkSide(int side, bool wholeSide) {
  const int firstEmpty = dataState.firstEmpty[side];
  const int recordCount = dataState.recordCount;
  if (firstEmpty < 1 || firstEmpty > recordCount + 1)
    invariantBroken("firstEmpty " + std::to_string(firstEmpty) + " of side " +
                    std::to_string(side) + " lies outside the table");
  const int from = wholeSide ? 1 : std::max(1, firstEmpty - 1);
  const int to = wholeSide ? recordCount : std::min(recordCount, firstEmpty);
  for (int i = from; i <= to; ++i)
    if (isEmptyRecord(dataState.records[i][side]) == (i < firstEmpty))
      recordBroken(i, side, firstEmpty);
}

// The roster's state and the record table; the screen is checked apart,
// whenever it is shown.
void checkState(bool wholeTable) {
  checkSide(1, wholeTable);
  if (dataState.hasSecondFile)
    checkSide(2, wholeTable);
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
}

using RecordTable = CharacterRecord[kMaxRecordCount + 1][3];

// The record table as loaded, for the check of the save.
RecordTable recordsAsLoaded;

// Checks the state whenever the program waits for a key, that is after the
// previous key has done all it does (the first wait comes after loading).
// The screen is checked whenever it is shown: the console shows it before
// every wait in which it differs from what was shown last, so each wait
// sees a checked screen; the whole table is checked then too. The first
// time comes after loading and before any key is read; the table as loaded
// is kept then.
class CheckingKeys : public MemoryBackend {
 public:
  void present(const VirtualScreen& screen) override {
    if (!shown_) std::memcpy(recordsAsLoaded, dataState.records, sizeof recordsAsLoaded);
    checkState(true);
    checkScreen(screen, shown_ ? &passed_ : nullptr);
    passed_ = screen.cells;
    shown_ = true;
    MemoryBackend::present(screen);
  }
  std::uint8_t nextKeyByte() override {
    checkState(false);
    return MemoryBackend::nextKeyByte();
  }
  bool shown() const { return shown_; }

 private:
  bool shown_ = false;
  ScreenCells passed_;  // the cells shown last, which passed
};

std::string_view partBytes(const std::uint8_t* part, std::size_t size) {
  return {reinterpret_cast<const char*>(part), size};
}

// The saved file has the sample's length and bytes, except in the record
// sections, which hold the side's records: a record as loaded still has the
// sample's bytes there, and a changed one its encoding.
void checkSavedFile(const LoadedFile& loaded, const FileLayout& layout) {
  const std::string_view before = sampleBytes(loaded.name);
  const std::string_view after = savedBytes(loaded.name);
  if (after.size() != before.size())
    invariantBroken(loaded.name + " saved with " + std::to_string(after.size()) + " bytes, not " +
                    std::to_string(before.size()));
  const auto count = static_cast<std::size_t>(layout.recordCount);
  const std::size_t endA = layout.sectionA + std::size_t{kSectionAPartSize} * count;
  const std::size_t endB = layout.sectionB + std::size_t{kSectionBPartSize} * count;
  const auto stretch = [](std::string_view bytes, std::size_t from, std::size_t to) {
    return bytes.substr(from, to - from);
  };
  if (stretch(after, 0, layout.sectionA) != stretch(before, 0, layout.sectionA) ||
      stretch(after, endA, layout.sectionB) != stretch(before, endA, layout.sectionB) ||
      stretch(after, endB, after.size()) != stretch(before, endB, before.size()))
    invariantBroken(loaded.name + " changed outside its record sections");
  // Sections saved as the sample holds them hold every record as loaded.
  const bool sectionsAsSample =
      stretch(after, layout.sectionA, endA) == stretch(before, layout.sectionA, endA) &&
      stretch(after, layout.sectionB, endB) == stretch(before, layout.sectionB, endB);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t a = layout.sectionA + i * kSectionAPartSize;
    const std::size_t b = layout.sectionB + i * kSectionBPartSize;
    std::string_view wantA = before.substr(a, kSectionAPartSize);
    std::string_view wantB = before.substr(b, kSectionBPartSize);
    std::uint8_t partA[kSectionAPartSize], partB[kSectionBPartSize];
    const CharacterRecord& record = dataState.records[i + 1][loaded.side];
    const bool recordAsLoaded = sameBytes(record, recordsAsLoaded[i + 1][loaded.side]);
    if (recordAsLoaded && sectionsAsSample) continue;
    if (!recordAsLoaded) {
      encodeSectionA(record, partA);
      encodeSectionB(record, partB);
      wantA = partBytes(partA, kSectionAPartSize);
      wantB = partBytes(partB, kSectionBPartSize);
    }
    if (after.substr(a, kSectionAPartSize) != wantA || after.substr(b, kSectionBPartSize) != wantB)
      invariantBroken(loaded.name + " does not hold record " + std::to_string(i + 1) + " of side " +
                      std::to_string(loaded.side));
  }
}

// The loader's firstEmpty of the side's records.
int firstEmptyRecord(int side) {
  for (int n = 1; n <= dataState.recordCount; ++n)
    if (isEmptyRecord(dataState.records[n][side])) return n;
  return dataState.recordCount + 1;
}

// Record n of the side holds what its bytes in the file say: the record as
// loaded (the loader's own target holds that its records encode to the
// file's bytes), or a record that encodes to those bytes.
bool holdsFileRecord(int n, int side, std::string_view file, const FileLayout& layout) {
  const CharacterRecord& record = dataState.records[n][side];
  if (sameBytes(record, recordsAsLoaded[n][side])) return true;
  const auto at = static_cast<std::size_t>(n - 1);
  std::uint8_t partA[kSectionAPartSize], partB[kSectionBPartSize];
  encodeSectionA(record, partA);
  encodeSectionB(record, partB);
  return file.substr(layout.sectionA + at * kSectionAPartSize, kSectionAPartSize) ==
             partBytes(partA, kSectionAPartSize) &&
         file.substr(layout.sectionB + at * kSectionBPartSize, kSectionBPartSize) ==
             partBytes(partB, kSectionBPartSize);
}

// Both sides' records and firstEmpty, to compare the table before the undo
// with the table after the redo.
struct TableCopy {
  RecordTable records;
  std::uint16_t firstEmpty[3];
};

TableCopy tableLeft;

// Rows 1 to recordCount of the table hold the same bytes as those of copy:
// then every record of theirs is the same, and none needs a look of its own.
bool sameRows(const RecordTable& copy) {
  return sameBytes(dataState.records[1], copy[1],
                   sizeof copy[1] * static_cast<std::size_t>(dataState.recordCount));
}

bool sameTable(const TableCopy& copy) {
  const bool rowsSame = sameRows(copy.records);
  for (int side = 1; side <= 2; ++side) {
    if (dataState.firstEmpty[side] != copy.firstEmpty[side]) return false;
    for (int n = 1; n <= dataState.recordCount && !rowsSame; ++n) {
      const CharacterRecord& record = dataState.records[n][side];
      if (!sameBytes(record, copy.records[n][side]) &&
          recordBytes(record) != recordBytes(copy.records[n][side]))
        return false;
    }
  }
  return true;
}

// Every change is one step of the history: all undone, the table is the
// files as loaded (saves in between or not); as many redone, as it was.
void checkUndoOfEverything(const Start& start) {
  std::memcpy(tableLeft.records, dataState.records, sizeof tableLeft.records);
  std::memcpy(tableLeft.firstEmpty, dataState.firstEmpty, sizeof tableLeft.firstEmpty);
  int undone = 0;
  while (undoChange() != nullptr) ++undone;
  const bool asLoaded = sameRows(recordsAsLoaded);
  for (const LoadedFile& file : start.files) {
    const std::string_view sample = sampleBytes(file.name);
    for (int n = 1; n <= dataState.recordCount && !asLoaded; ++n)
      if (!holdsFileRecord(n, file.side, sample, start.layout))
        invariantBroken("side " + std::to_string(file.side) + " undone is not " + file.name +
                        " as loaded");
    if (dataState.firstEmpty[file.side] != firstEmptyRecord(file.side))
      invariantBroken("firstEmpty of side " + std::to_string(file.side) + " undone is " +
                      std::to_string(dataState.firstEmpty[file.side]));
  }
  for (int step = 0; step < undone; ++step)
    if (redoChange() == nullptr) invariantBroken("a step undone cannot be redone");
  if (!sameTable(tableLeft)) invariantBroken("the table redone is not the table left");
}

void saveAndCheck(const Start& start) {
  MemoryBackend answer;
  startConsole(answer);
  answer.type("y");
  savePrompt();
  if (dataState.modified) invariantBroken("the save failed");
  if (memoryFileBytes(kTempFileName) != nullptr)
    invariantBroken("the save left its temporary file");
  for (const LoadedFile& file : start.files) checkSavedFile(file, start.layout);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The files live in memory behind the system calls (memory_files.h); each
  // input starts with only its own sample files there.
  useMemoryFiles();
  const Start start = startOf(data[0]);
  for (const LoadedFile& file : start.files) putMemoryFile(file.name, sampleBytes(file.name));

  CheckingKeys keys;
  keys.type(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  // ESC leaves every prompt and editor (a number line takes two), so that
  // the keys run out where no change is half made.
  keys.type(std::string(kDrainingEscapes, static_cast<char>(kKeyEsc)));
  std::string report;
  bool stopped = false;
  try {
    stopped = runEditor(start.arguments, keys, report) == kStopKeyExitCode;
  } catch (const KeyScriptExhausted&) {
    // The keys ran out while the program waited for more.
  }
  if (!keys.shown()) invariantBroken("the roster was never shown");
  checkState(true);
  checkScreen(consoleScreen());
  // The STOP key may end an editor half way, before its change is a step.
  if (!stopped) checkUndoOfEverything(start);
  // Once at the end is enough: nothing may ever write there, so a stray
  // write stays visible.
  checkRecordsOutsideTable();
  saveAndCheck(start);
  // What the run took it gives back, the undo history among it: memory an
  // input leaves taken has libFuzzer look for a leak after that input.
  resetDataState();
  clearMemoryFiles();
  return 0;
}
