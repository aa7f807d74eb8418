// The save engine: one edit of the sample savedata.q8 saved through
// saveDataFile, and one patch of large files, sparse and not, saved through
// savePatched; each with a backup, in a temporary directory (TMPDIR), so
// that the copy and the fsync calls cost what that file system makes them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "data/data_state.h"
#include "data/layout.h"
#include "data/loader.h"
#include "data/save.h"
#include "storage/save_engine.h"
#include "support/fault_injection.h"
#include "support/session.h"
#include "support/temp_dir.h"

namespace {

constexpr std::int64_t kMiB = 1024 * 1024;

// The calls of one more save, through the counting seam.
template <typename Save>
double callsOfOneSave(Save save) {
  FaultInjection count({});
  save();
  return count.calls();
}

// One edit of slot range(0), saved with its backup.
void saveOneEdit(benchmark::State& state) {
  ScriptedSession session;
  const TempDir directory;
  writeFileBytes("savedata.q8", readFileBytes(samplePath("savedata.q8")));
  dataState.saveMode = true;
  dataState.saveSlot = static_cast<std::uint16_t>(state.range(0));
  dataState.recordCount = kSaveRecordCount;
  loadDataFile("savedata.q8", 1);
  auto save = [] {
    ++dataState.records[7][1].war;  // one edit
    return saveDataFile(dataState.storedFiles[1], 1, "savedata.bak");
  };
  for (auto _ : state) {
    if (save() != SaveFailure::None) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  state.counters["calls"] = callsOfOneSave(save);
}
BENCHMARK(saveOneEdit)->Arg(0)->Arg(9)->Unit(benchmark::kMicrosecond);

// A file of range(0) MiB: sparse (1 MiB of data in the middle, 4 KiB at the
// end) when range(1) is 1, otherwise written in full.
void writeLargeFile(const std::string& path, std::int64_t size, bool sparse) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0) return;
  std::vector<char> chunk(static_cast<std::size_t>(kMiB), 'x');
  for (std::int64_t at = 0; at < size; at += kMiB) {
    if (sparse && at != size / 2 && at != size - kMiB) continue;
    const std::size_t count = sparse && at == size - kMiB ? 4096 : chunk.size();
    static_cast<void>(::pwrite(fd, chunk.data(), count, static_cast<off_t>(at)));
  }
  ::close(fd);
}

void savePatchedLargeFile(benchmark::State& state) {
  const TempDir directory;
  const std::int64_t size = state.range(0) * kMiB;
  writeLargeFile("large.img", size, state.range(1) == 1);
  const std::string patch(512, 'p');
  const SaveRequest request{"large.img",
                            {{static_cast<std::uint64_t>(size / 2),
                              {reinterpret_cast<const std::uint8_t*>(patch.data()), patch.size()}}},
                            {},
                            {},
                            "large.bak"};
  for (auto _ : state) {
    if (!savePatched(request).ok()) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  state.counters["calls"] = callsOfOneSave([&] { return savePatched(request); });
}
BENCHMARK(savePatchedLargeFile)
    ->Args({1024, 1})
    ->Args({8192, 1})
    ->Args({64, 0})
    ->Args({256, 0})
    ->ArgNames({"MiB", "sparse"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
