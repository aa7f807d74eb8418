// The import of a whole save slot: all 380 records of slot 0 of the sample
// savedata.q8, each with a changed field, read, checked, listed and saved,
// from JSON and from CSV; beside it the same without the save (--dry-run)
// and the dump that writes such a file. In TMPDIR, as the save alone in
// bench_files. The floor of the JSON import: simdjson's parse of the same
// dump alone.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/dump_mode.h"
#include "app/import_mode.h"
#include "bench_support.h"
#include "data/layout.h"
#include "data/record.h"
#include "support/temp_dir.h"

namespace {

constexpr int kSlot = 0;
constexpr int kWarOffsetInA = 12;

// The sample save file with every record of the slot in use.
std::string fullSlotFile() {
  std::string bytes = readFileBytes(samplePath("savedata.q8"));
  const FileLayout layout = saveSlotLayout(kSlot);
  for (int n = 0; n < layout.recordCount; ++n) {
    char& first = bytes[layout.sectionB + static_cast<std::size_t>(n) * kSectionBPartSize];
    if (first == 0) first = 'A';
  }
  return bytes;
}

std::string dumpOf(const char* format) {
  std::ostringstream out, err;
  runDump({"-s0", std::string("--dump=") + format}, out, err);
  return out.str();
}

// The dump with every record's war changed; as CSV, through the file itself.
std::string changedDump(const char* format) {
  if (std::string(format) == "json") {
    nlohmann::json records = nlohmann::json::parse(dumpOf("json"));
    for (auto& record : records) record["war"] = record["war"].get<int>() ^ 1;
    return records.dump(2);
  }
  const std::string original = readFileBytes("savedata.q8");
  std::string changed = original;
  const FileLayout layout = saveSlotLayout(kSlot);
  for (int n = 0; n < layout.recordCount; ++n)
    changed[layout.sectionA + static_cast<std::size_t>(n) * kSectionAPartSize + kWarOffsetInA] ^= 1;
  writeFileBytes("savedata.q8", changed);
  std::string dump = dumpOf(format);
  writeFileBytes("savedata.q8", original);
  return dump;
}

// Imports the two dumps in turn, so that every import changes all records.
void importSlot(benchmark::State& state, const char* format, bool dryRun) {
  const TempDir directory;
  writeFileBytes("savedata.q8", fullSlotFile());
  const std::string file = std::string("edited.") + format;
  const std::string back = std::string("back.") + format;
  writeFileBytes(file, changedDump(format));
  writeFileBytes(back, dumpOf(format));
  std::istringstream noInput;
  std::ostringstream sink;
  bool forth = true;
  for (auto _ : state) {
    std::vector<std::string> arguments{"-s0", "--import=" + (forth ? file : back)};
    if (dryRun) arguments.emplace_back("--dry-run");
    std::ostringstream err;
    if (runImport(arguments, noInput, sink, err) != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
    if (!dryRun) forth = !forth;
    sink.str({});
  }
}

void importSaveSlot(benchmark::State& state, const char* format) {
  importSlot(state, format, false);
}
void importSaveSlotDryRun(benchmark::State& state, const char* format) {
  importSlot(state, format, true);
}

// simdjson's parse of the same dump, as the import makes it (a padded copy
// of the text, a parser for its size), and nothing done with the document.
void parseSaveSlotOnly(benchmark::State& state) {
  const TempDir directory;
  writeFileBytes("savedata.q8", fullSlotFile());
  const std::string text = changedDump("json");
  for (auto _ : state) {
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(text);
    simdjson::dom::element document;
    if (parser.parse(padded).get(document) != simdjson::SUCCESS) {
      state.SkipWithError("the dump does not parse");
      break;
    }
    benchmark::DoNotOptimize(document);
  }
}

void dumpSaveSlot(benchmark::State& state, const char* format) {
  const TempDir directory;
  writeFileBytes("savedata.q8", fullSlotFile());
  for (auto _ : state) benchmark::DoNotOptimize(dumpOf(format));
}

BENCHMARK_CAPTURE(importSaveSlot, json, "json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(importSaveSlot, csv, "csv")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(importSaveSlotDryRun, json, "json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(importSaveSlotDryRun, csv, "csv")->Unit(benchmark::kMicrosecond);
BENCHMARK(parseSaveSlotOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(dumpSaveSlot, json, "json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(dumpSaveSlot, csv, "csv")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
