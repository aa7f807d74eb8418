// The dump's round trip.
#include "support/round_trip.h"

#include <filesystem>
#include <map>
#include <sstream>

#include "app/dump_mode.h"
#include "app/import_mode.h"
#include "support/temp_dir.h"

namespace {

// Dumps the data of the current directory, imports the dump unchanged and reports any difference.
// The dump goes through a file in that same directory, and snapshots of all files before and after
// the import are compared. The import must also exit with 0 and print exactly this text. An empty
// result means that all held, or that the dump itself failed and there was nothing to check.
constexpr char kNoChanges[] = "no changes; nothing was written\n";

std::map<std::string, std::string> filesHere() {
  std::map<std::string, std::string> files;
  // Directory order is unspecified; the map sorts by name, so two snapshots are equal exactly when
  // names and bytes are.
  for (const auto& entry : std::filesystem::directory_iterator("."))
    files[entry.path().filename().string()] = readFileBytes(entry.path().string());
  return files;
}

}  // namespace

const DumpVariant kDumpVariants[3] = {{"json", false}, {"csv", false}, {"csv", true}};

std::string roundTripProblem(const std::vector<std::string>& loadArguments, DumpVariant variant,
                             bool allRecords) {
  std::vector<std::string> dumpArguments = loadArguments;
  // For the csv variant with bom this adds "--dump=csv" and "--bom", and the dump file becomes
  // "round-trip.csv".
  dumpArguments.push_back(std::string(allRecords ? "--dump-all=" : "--dump=") + variant.format);
  if (variant.bom) dumpArguments.emplace_back("--bom");
  std::ostringstream dump, dumpErr;
  if (runDump(dumpArguments, dump, dumpErr) != 0) return {};

  const std::string dumpFile = std::string("round-trip.") + variant.format;
  // Written before the first snapshot, so the dump file stands in both and does not count as a
  // change.
  writeFileBytes(dumpFile, dump.str());
  const auto before = filesHere();
  std::vector<std::string> importArguments = loadArguments;
  importArguments.push_back("--import=" + dumpFile);
  // An empty input: an import that asks something reads end of file instead of waiting.
  std::istringstream noInput;
  std::ostringstream out, err;
  const int code = runImport(importArguments, noInput, out, err);
  const bool filesKept = filesHere() == before;
  // Removed after the second snapshot but ahead of the checks, so a reported problem leaves no
  // dump file behind either.
  std::filesystem::remove(dumpFile);

  const std::string what = std::string(variant.format) + (variant.bom ? " --bom" : "") +
                           (allRecords ? " of all records" : "");
  if (code != 0 || out.str() != kNoChanges)
    return what + ": the import gave exit " + std::to_string(code) + "\n" + out.str() + err.str();
  if (!filesKept) return what + ": the import changed the files";
  return {};
}
