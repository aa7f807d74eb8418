// The --diff run: the options, both loads, the comparison.
#include "app/diff_mode.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <utility>

#include "app/options.h"
#include "app/startup.h"
#include "console/os/runtime.h"
#include "console/utf8.h"
#include "data/data_state.h"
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
  err << "rosteredit: " << inertUtf8(problem) << "\n";
  return kUsageExitCode;
}

// Where the file --diff names lies: a plain file as given, --image or not;
// IMAGE:PATH, when no file has that name but IMAGE is one, is PATH inside
// IMAGE (the backup of an image, say), in --image's partition when one is
// chosen.
struct ComparedFile {
  FileSource source;
  std::string name;
};
ComparedFile comparedFile(const std::string& argument) {
  const std::size_t colon = argument.find(':');
  std::error_code error;
  if (colon == std::string::npos || std::filesystem::exists(argument, error) ||
      !std::filesystem::is_regular_file(argument.substr(0, colon), error))
    return {FileSource{}, argument};
  FileSource source;
  source.image = argument.substr(0, colon);
  source.choice.partition = dataState.fileSource.choice.partition;
  return {source, argument.substr(colon + 1)};
}

// With --image, a plain name that is missing may have been meant inside
// the image: the way to say so, with the main file's directory there. A
// name with a directory already counts from the image's root.
std::string imageHint(const ComparedFile& compared) {
  const StoredFile& main = dataState.storedFiles[1];
  if (!main.inImage || !compared.source.image.empty()) return "";
  std::error_code error;
  if (std::filesystem::exists(compared.name, error)) return "";
  const std::string& path = main.inImage->path;
  const std::size_t slash = path.rfind('/');
  const std::string directory =
      slash == std::string::npos || compared.name.find('/') != std::string::npos
          ? ""
          : path.substr(0, slash + 1);
  const std::string inside = main.name + ":" + directory + compared.name;
  return "rosteredit: --diff=FILE is a file outside the image; for one inside it, write --diff=" +
         inertUtf8(inside) + "\n";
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
  // The file compared is the main file, or the second file when one is
  // named (rosteredit sub.q8 --diff=sub.bak).
  const int side = dataState.hasSecondFile ? 2 : 1;

  // Both loads need only read access: the comparison writes nothing, so a
  // read-only backup can be compared.
  if (const int failed = loadFilesReporting(err, FileAccess::ReadOnly); failed != 0) return failed;
  const std::vector<CharacterRecord> loaded = sideRecords(side);
  const int loadedInUse = entriesInUse(side);
  // Another slot comes from the file just loaded, in the image or not.
  const ComparedFile compared = slot ? ComparedFile{} : comparedFile(*file);
  try {
    // The other records take the side's place; the loader fills an empty side.
    dataState.firstEmpty[side] = 0;
    if (slot) {
      dataState.saveSlot = static_cast<std::uint16_t>(std::stoi(*slot));
      loadDataFile(StoredFile(dataState.storedFiles[1]), 1, FileAccess::ReadOnly);
    } else {
      loadDataFile(locateDataFile(compared.source, compared.name), side, FileAccess::ReadOnly);
    }
  } catch (const ProgramHalt& halt) {
    err << halt.report;
    if (!slot) err << imageHint(compared);
    return halt.exitCode;
  }
  const std::string lines =
      tableDifferences(side, loaded, loadedInUse, sideRecords(side), entriesInUse(side));
  out << lines;
  return lines.empty() ? kSameExitCode : kDifferentExitCode;
}
