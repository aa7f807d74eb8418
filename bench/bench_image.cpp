// The data files inside a 40 MB PC-98 hard disk image (HDI, one FAT16
// partition made by mkfs.fat and filled by mcopy): finding and loading them,
// and saving one edit, which copies the image; beside it, the save engine
// patching the same image without any file system, the copy alone. In a
// temporary directory (TMPDIR), so that the copy and the fsync calls cost
// what that file system makes them cost.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "data/data_state.h"
#include "data/layout.h"
#include "data/loader.h"
#include "data/save.h"
#include "storage/image_fixtures.h"
#include "storage/save_engine.h"
#include "support/session.h"
#include "support/temp_dir.h"

namespace {

// 40 MiB of FAT16 in 2 KiB clusters, the sample files in GAME.
const std::string& gameImage() {
  static const std::string image = [] {
    VolumeRecipe recipe;
    recipe.fatBits = 16;
    recipe.kilobytes = 40 * 1024;
    recipe.sectorsPerCluster = 4;
    recipe.media = "0xF8";
    recipe.files = {{"GAME/KVDATA.Q8", readFileBytes(samplePath("kvdata.q8"))},
                    {"GAME/SUB.Q8", readFileBytes(samplePath("sub.q8"))},
                    {"GAME/SAVEDATA.Q8", readFileBytes(samplePath("savedata.q8"))}};
    return hdiImage(pc98HardDisk({fatVolume(recipe)}, {512, 17, 8})).bytes;
  }();
  return image;
}

void useImage(bool saveMode) {
  dataState.saveMode = saveMode;
  dataState.saveSlot = 0;
  dataState.recordCount = saveMode ? kSaveRecordCount : kBaseRecordCount;
  dataState.fileSource.image = "game.hdi";
}

// Both base files, or slot 0 of the save file, from the image: the
// container, the partition table, the directories, the files' sectors and
// the sections.
void loadFromImage(benchmark::State& state) {
  ScriptedSession session;
  const TempDir directory;
  writeFileBytes("game.hdi", gameImage());
  const bool saveMode = state.range(0) == 1;
  useImage(saveMode);
  for (auto _ : state) {
    dataState.firstEmpty[1] = dataState.firstEmpty[2] = 0;
    std::vector<StoredFile> files =
        locateDataFiles(saveMode ? "savedata.q8" : "kvdata.q8", saveMode ? "" : "sub.q8");
    loadDataFile(std::move(files[0]), 1);
    if (!saveMode) loadDataFile(std::move(files[1]), 2);
  }
}
BENCHMARK(loadFromImage)->ArgName("save")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One edit of kvdata.q8 saved into the image with its backup.
void saveOneEditToImage(benchmark::State& state) {
  ScriptedSession session;
  const TempDir directory;
  writeFileBytes("game.hdi", gameImage());
  useImage(false);
  loadDataFile(std::move(locateDataFiles("kvdata.q8", "").front()), 1);
  for (auto _ : state) {
    ++dataState.records[7][1].war;
    if (saveDataFile(dataState.storedFiles[1], 1, "game.bak") != SaveFailure::None) {
      state.SkipWithError("the save failed");
      break;
    }
  }
}
BENCHMARK(saveOneEditToImage)->Unit(benchmark::kMillisecond);

// The engine on the same image with one 512-byte patch and nothing to
// compare: what the copy costs.
void savePatchedImage(benchmark::State& state) {
  const TempDir directory;
  writeFileBytes("game.hdi", gameImage());
  const std::vector<std::uint8_t> patch(512, 0x5A);
  const SaveRequest request{"game.hdi", {{gameImage().size() / 2, patch}}, {}, {}, "game.bak"};
  for (auto _ : state) {
    if (!savePatched(request).ok()) {
      state.SkipWithError("the save failed");
      break;
    }
  }
}
BENCHMARK(savePatchedImage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
