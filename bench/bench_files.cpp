// Loading one slot of the sample savedata.q8 (360 KB, ten slots), in a
// temporary directory (TMPDIR); saving is in bench_save.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "data/data_state.h"
#include "data/layout.h"
#include "data/loader.h"
#include "support/session.h"
#include "support/temp_dir.h"

namespace {

void useSlot(int slot) {
  dataState.saveMode = true;
  dataState.saveSlot = static_cast<std::uint16_t>(slot);
  dataState.recordCount = kSaveRecordCount;
}

void loadSaveSlot(benchmark::State& state) {
  ScriptedSession session;
  const TempDir directory;
  writeFileBytes("savedata.q8", readFileBytes(samplePath("savedata.q8")));
  useSlot(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    dataState.firstEmpty[1] = 0;  // as start-up leaves it before a load
    loadDataFile("savedata.q8", 1);
  }
  state.SetBytesProcessed(state.iterations() * kSaveRecordCount *
                          (kSectionAPartSize + kSectionBPartSize));
}
BENCHMARK(loadSaveSlot)->Arg(0)->Arg(9)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
