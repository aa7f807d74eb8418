// The --dump run: the dump options, loading through the editor's own
// command line, and the chosen format on stdout.
#include "app/dump_mode.h"

#include <ostream>
#include <string_view>

#include "app/options.h"
#include "app/startup.h"
#include "console/os/runtime.h"
#include "exchange/dump_csv.h"
#include "exchange/dump_entry.h"
#include "exchange/dump_json.h"
#include "exchange/dump_text.h"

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
    if (name != "dump" && name != "dump-all") continue;
    if (!value.empty()) dump.format = formatNamed(value);
    if (name == "dump-all") dump.allRecords = true;
  }
  return dump;
}

}  // namespace

int runDump(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  const LongOptionsRead read = readLongOptions(arguments);
  if (!read.usageError.empty()) {
    err << "rosteredit: " << read.usageError << "\n";
    return kUsageExitCode;
  }
  const DumpOptions options = dumpOptionsOf(read.options);
  const bool forSpreadsheets = read.options.has("bom");
  if (forSpreadsheets && options.format != DumpFormat::Csv) {
    err << "rosteredit: --bom goes with --dump=csv\n";
    return kUsageExitCode;
  }
  // The same starting values and loading as the editor; the command line
  // passes over the --dump options like any other "--" option.
  startWithoutTerminal(arguments);
  // Unlike the editor's, this load needs only read access: a dump writes
  // nothing back.
  if (const int failed = loadFilesReporting(err, FileAccess::ReadOnly); failed != 0) return failed;
  const std::vector<DumpSide> sides = collectSides(options.allRecords);
  switch (options.format) {
    case DumpFormat::Text:
      writeDumpText(sides, out);
      break;
    case DumpFormat::Csv:
      writeDumpCsv(sides, out, forSpreadsheets);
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
