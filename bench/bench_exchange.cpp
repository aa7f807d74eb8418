// The import of a whole save slot: all 380 records of slot 0 of the sample
// savedata.q8, each with a changed field, read, checked, listed and saved,
// from JSON and from CSV; beside it the same without the save (--dry-run)
// and the dump that writes such a file. In TMPDIR, as the save alone in
// bench_files. The floor of the JSON import: simdjson's parse of the same
// dump alone. And whole runs of the program, as a script makes them: the
// import beside a --set of one field, which loads and saves the same file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <simdjson.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The slot with every record in use, and its two dumps, in the current
// folder: the one that changes all records, and the one that puts them back.
struct SlotDumps {
  std::string edited;
  std::string back;
};

SlotDumps writeSlotAndDumps(const char* format) {
  writeFileBytes("savedata.q8", fullSlotFile());
  SlotDumps dumps{std::string("edited.") + format, std::string("back.") + format};
  writeFileBytes(dumps.edited, changedDump(format));
  writeFileBytes(dumps.back, dumpOf(format));
  return dumps;
}

std::vector<std::string> importArguments(const std::string& file, bool dryRun) {
  std::vector<std::string> arguments{"-s0", "--import=" + file};
  if (dryRun) arguments.emplace_back("--dry-run");
  return arguments;
}

// Imports the two dumps in turn, so that every import changes all records.
void importSlot(benchmark::State& state, const char* format, bool dryRun) {
  const TempDir directory;
  const SlotDumps dumps = writeSlotAndDumps(format);
  std::istringstream noInput;
  std::ostringstream sink;
  bool forth = true;
  for (auto _ : state) {
    const std::vector<std::string> arguments =
        importArguments(forth ? dumps.edited : dumps.back, dryRun);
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

// One run of the program, its output thrown away; false unless it exits 0.
bool runProgram(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), ROSTEREDIT_PROGRAM);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO})
    posix_spawn_file_actions_addopen(&actions, descriptor, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return failed == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// A new process for each run: it pays for what a loop in one process keeps
// from one import to the next (memory the program has not touched yet, the
// tables it makes at first use), as a script's run of it does.
void runEach(benchmark::State& state, const std::vector<std::string>& first,
             const std::vector<std::string>& second) {
  bool forth = true;
  for (auto _ : state) {
    if (!runProgram(forth ? first : second)) {
      state.SkipWithError("the run did not exit 0");
      break;
    }
    forth = !forth;
  }
}

// The save as a script makes it: the slot loaded, one field set, saved.
void runSetOneField(benchmark::State& state) {
  const TempDir directory;
  writeFileBytes("savedata.q8", fullSlotFile());
  runEach(state, {"-s0", "--set=1.war=1"}, {"-s0", "--set=1.war=2"});
}

// The whole slot imported by a run of its own, changing all 380 records.
void runImportSlot(benchmark::State& state, const char* format, bool dryRun) {
  const TempDir directory;
  const SlotDumps dumps = writeSlotAndDumps(format);
  // A dry run changes nothing: the edited dump stays the one to import.
  runEach(state, importArguments(dumps.edited, dryRun),
          importArguments(dryRun ? dumps.edited : dumps.back, dryRun));
}

void runImportSaveSlot(benchmark::State& state, const char* format) {
  runImportSlot(state, format, false);
}
void runImportSaveSlotDryRun(benchmark::State& state, const char* format) {
  runImportSlot(state, format, true);
}

BENCHMARK_CAPTURE(importSaveSlot, json, "json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(importSaveSlot, csv, "csv")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(importSaveSlotDryRun, json, "json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(importSaveSlotDryRun, csv, "csv")->Unit(benchmark::kMicrosecond);
BENCHMARK(parseSaveSlotOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(dumpSaveSlot, json, "json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(dumpSaveSlot, csv, "csv")->Unit(benchmark::kMicrosecond);
BENCHMARK(runSetOneField)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(runImportSaveSlot, json, "json")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(runImportSaveSlot, csv, "csv")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(runImportSaveSlotDryRun, json, "json")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(runImportSaveSlotDryRun, csv, "csv")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
