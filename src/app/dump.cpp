// The --dump run: the dump options, loading through the editor's own
// command line, and the chosen format on stdout.
#include "app/dump.h"

#include <iostream>
#include <string_view>

#include "app/dump_csv.h"
#include "app/dump_entry.h"
#include "app/dump_json.h"
#include "app/dump_text.h"
#include "app/options.h"
#include "app/startup.h"
#include "console/os/runtime.h"
#include "data/data_state.h"
#include "data/file_names.h"
#include "data/skill_names.h"
#include "page/roster_state.h"

namespace {

enum class DumpFormat { Text, Csv, Json };

struct DumpOptions {
  DumpFormat format = DumpFormat::Text;
  bool allRecords = false;
};

DumpFormat formatNamed(std::string_view name) {
  if (name == "csv") return DumpFormat::Csv;
  if (name == "json") return DumpFormat::Json;
  return DumpFormat::Text;
}

// --dump and --dump-all, each with an optional =FORMAT: the last format
// given counts, and --dump-all anywhere lists the empty records too.
DumpOptions dumpOptionsOf(const LongOptions& options) {
  DumpOptions dump;
  for (const auto& [name, value] : options.given) {
    if (name != kDumpOption && name != kDumpAllOption) continue;
    if (!value.empty()) dump.format = formatNamed(value);
    if (name == kDumpAllOption) dump.allRecords = true;
  }
  return dump;
}

// A plain main file by its fixed name, whatever case it was found in.
std::string sourceOf(int side) {
  const StoredFile& file = dataState.storedFiles[static_cast<std::size_t>(side)];
  std::string name = side == 2 || file.inImage ? storedFileName(file)
                     : dataState.saveMode      ? kSaveDataFileName
                                               : kBaseDataFileName;
  if (dataState.saveMode) name += " slot " + std::to_string(dataState.saveSlot);
  return name;
}

std::vector<DumpSide> collectSides(bool allRecords) {
  std::vector<DumpSide> sides;
  const int sideCount = dataState.hasSecondFile ? 2 : 1;
  for (int side = 1; side <= sideCount; ++side) {
    DumpSide dumped{side, sourceOf(side), {}};
    const int last = allRecords ? dataState.recordCount : entriesInUse(side);
    for (int number = 1; number <= last; ++number)
      dumped.entries.push_back(makeDumpEntry(side, number));
    sides.push_back(std::move(dumped));
  }
  return sides;
}

}  // namespace

bool asksForDump(const LongOptions& options) {
  return options.has(kDumpOption) || options.has(kDumpAllOption);
}

int runDump(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  const LongOptionsRead read = readLongOptions(arguments);
  if (!read.usageError.empty()) {
    err << "rosteredit: " << read.usageError << "\n";
    return kUsageExitCode;
  }
  const DumpOptions options = dumpOptionsOf(read.options);
  // The same starting values and loading as the editor; parseCommandLine
  // passes over the --dump options like any other "--" option.
  try {
    resetDataState();
    resetRosterState();
    buildSkillNameTable();
    parseCommandLine(arguments);
  } catch (const ProgramHalt& halt) {
    err << halt.report;
    return halt.exitCode;
  }
  const std::vector<DumpSide> sides = collectSides(options.allRecords);
  switch (options.format) {
    case DumpFormat::Text:
      writeDumpText(sides, out);
      break;
    case DumpFormat::Csv:
      writeDumpCsv(sides, out);
      break;
    case DumpFormat::Json:
      writeDumpJson(sides, out);
      break;
  }
  // A full disk must not pass for a complete dump.
  if (!out.flush()) {
    err << "rosteredit: the dump could not be written\n";
    return kIoShortWrite;
  }
  return 0;
}

int runDump(const std::vector<std::string>& arguments) {
  return runDump(arguments, std::cout, std::cerr);
}
