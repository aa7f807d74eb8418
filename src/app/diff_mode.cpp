// The --diff run: the options, both loads, the comparison.
#include "app/diff_mode.h"

#include <optional>
#include <ostream>

#include "app/options.h"
#include "app/startup.h"
#include "console/os/runtime.h"
#include "data/data_state.h"
#include "data/file_names.h"
#include "data/loader.h"
#include "exchange/changes.h"

namespace {

std::vector<CharacterRecord> sideRecords(int side) {
  std::vector<CharacterRecord> records;
  for (int number = 1; number <= dataState.recordCount; ++number)
    records.push_back(dataState.records[number][side]);
  return records;
}

int usageError(std::ostream& err, const std::string& problem) {
  err << "rosteredit: " << problem << "\n";
  return kUsageExitCode;
}

}  // namespace

int runDiff(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  const LongOptionsRead read = readLongOptions(arguments);
  if (!read.usageError.empty()) return usageError(err, read.usageError);
  const std::optional<std::string> file = read.options.lastValue("diff");
  const std::optional<std::string> slot = read.options.lastValue("diff-slot");
  startWithoutTerminal(arguments);
  if (slot && !dataState.saveMode)
    return usageError(err, "--diff-slot goes with a slot option (-sN)");
  if (dataState.hasSecondFile)
    return usageError(err, "--diff compares the main file; name no second file with it");

  if (const int failed = loadFilesReporting(err); failed != 0) return failed;
  const std::vector<CharacterRecord> loaded = sideRecords(1);
  const int loadedInUse = entriesInUse(1);
  try {
    // The other records take side 1's place; the loader fills an empty side.
    dataState.firstEmpty[1] = 0;
    if (slot) {
      dataState.saveSlot = static_cast<std::uint16_t>(std::stoi(*slot));
      loadDataFile(mainDataFileName(), 1);
    } else {
      loadDataFile(*file, 1);
    }
  } catch (const ProgramHalt& halt) {
    err << halt.report;
    return halt.exitCode;
  }
  const std::vector<std::string> lines =
      tableDifferences(1, loaded, loadedInUse, sideRecords(1), entriesInUse(1));
  for (const std::string& line : lines) out << line << "\n";
  return lines.empty() ? kSameExitCode : kDifferentExitCode;
}
