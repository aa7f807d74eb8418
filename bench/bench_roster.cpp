// The roster's logic on the in-memory screen: painting a page, and one key
// of the main loop from the read to the next wait, for the keys that move
// the cursor, turn the page, mark an entry and switch sides.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

#include "bench_support.h"
#include "console/console.h"
#include "data/data_state.h"
#include "page/paint.h"
#include "page/roster_state.h"
#include "roster/loop.h"
#include "support/keys.h"
#include "support/session.h"

namespace {

// changed: a value of the page's first entry changes before each repaint,
// so that every line is built; otherwise the same entries are repainted,
// and the cells kept from the paint before are put back.
void paintFullPage(benchmark::State& state, bool changed) {
  ScriptedSession session;
  loadSampleBaseFiles();
  session.keys.type(keyBytes(kKeyEsc));
  rosterLoop();  // lays out the screen and leaves the list window set
  std::uint8_t& war = dataState.records[1][1].war;
  for (auto _ : state) {
    if (changed) war ^= 1;
    paintPage(1, true);
  }
}
BENCHMARK_CAPTURE(paintFullPage, changed, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(paintFullPage, unchanged, false)->Unit(benchmark::kMicrosecond);

// Hands the main loop one key byte per benchmark iteration, cycling through
// keys, and ESC once the benchmark has run enough.
class KeyPerIteration : public ScreenBackend {
 public:
  KeyPerIteration(benchmark::State& state, std::string keys)
      : state_(state), keys_(std::move(keys)) {}
  void present(const VirtualScreen&) override {}
  bool keyWaiting() override { return !finished_; }
  std::uint8_t nextKeyByte() override {
    if (!state_.KeepRunning()) {
      finished_ = true;
      return kKeyEsc;
    }
    return static_cast<std::uint8_t>(keys_[next_++ % keys_.size()]);
  }
  void sleepMs(int) override {}
  bool stopKeyPressed() override { return false; }
  void discardKeys() override {}
  void fastConsoleOutput(std::string_view) override {}
  std::uint64_t clockMs() override { return 0; }

 private:
  benchmark::State& state_;
  std::string keys_;
  std::size_t next_ = 0;
  bool finished_ = false;
};

void oneKey(benchmark::State& state, std::string keys) {
  ScriptedSession session;
  loadSampleBaseFiles();
  KeyPerIteration keyboard(state, std::move(keys));
  startConsole(keyboard);
  rosterLoop();
}
BENCHMARK_CAPTURE(oneKey, cursorDown, keyBytes(kKeyDown));
BENCHMARK_CAPTURE(oneKey, pageTurn, keyBytes(kKeyRollDown, kKeyRollUp));
BENCHMARK_CAPTURE(oneKey, mark, keyBytes(kKeySpace));
BENCHMARK_CAPTURE(oneKey, switchSide, keyBytes(kKeyTab));

}  // namespace

BENCHMARK_MAIN();
