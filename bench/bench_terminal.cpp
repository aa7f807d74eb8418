// The bytes the terminal backend sends, counted on a pseudo-terminal, for
// the screens a cursor move, a page turn and a full repaint present. The
// screens come from the main loop on the in-memory backend; the terminal
// backend then shows them in turn. TERM is xterm-256color, UTF-8 output.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "bench_support.h"
#include "console/console.h"
#include "console/terminal/locale_choice.h"
#include "console/terminal/terminal_backend.h"
#include "roster/loop.h"
#include "support/keys.h"
#include "support/session.h"

namespace {

// The screens, as the main loop shows them after its keys.
struct Screens {
  VirtualScreen blank;
  VirtualScreen firstPage;   // the roster as it comes up
  VirtualScreen cursorDown;  // the same with the cursor on entry 2
  VirtualScreen secondPage;  // after ROLL DOWN
};

VirtualScreen afterKeys(const std::string& keys) {
  ScriptedSession session;
  loadSampleBaseFiles();
  session.keys.type(keyBytes(keys, kKeyEsc));
  rosterLoop();
  // As last shown while the roster waited for its next key: with the
  // cursor's entry highlighted, the status row and the title.
  return session.keys.shown();
}

// Reads the master side of the pseudo-terminal and counts every byte.
struct Receiver {
  int master = -1;
  std::atomic<long long> bytes{0};
  std::thread reader;

  void start() {
    reader = std::thread([this] {
      char buffer[4096];
      for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;) bytes += got;
    });
  }
  // The kernel hands the bytes on a little later: wait until none are in flight.
  void waitUntilQuiet() const {
    for (;;) {
      const long long before = bytes;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      int pending = 0;
      ioctl(master, FIONREAD, &pending);
      if (pending == 0 && bytes == before) return;
    }
  }
};

Screens screens;
Receiver receiver;
TerminalBackend* terminal = nullptr;

void reportBytes(benchmark::State& state, long long bytes) {
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

// Each iteration shows the other of two screens.
void alternate(benchmark::State& state, const VirtualScreen& a, const VirtualScreen& b) {
  terminal->present(a);
  receiver.waitUntilQuiet();
  const long long start = receiver.bytes;
  bool showA = false;
  for (auto _ : state) {
    terminal->present(showA ? a : b);
    showA = !showA;
  }
  receiver.waitUntilQuiet();
  reportBytes(state, receiver.bytes - start);
}

void cursorMove(benchmark::State& state) {
  alternate(state, screens.firstPage, screens.cursorDown);
}
void pageTurn(benchmark::State& state) { alternate(state, screens.firstPage, screens.secondPage); }

// The whole roster onto a blank terminal; only that step is timed and counted.
void fullRepaint(benchmark::State& state) {
  long long total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    terminal->present(screens.blank);
    receiver.waitUntilQuiet();
    const long long before = receiver.bytes;
    state.ResumeTiming();
    terminal->present(screens.firstPage);
    state.PauseTiming();
    receiver.waitUntilQuiet();
    total += receiver.bytes - before;
    state.ResumeTiming();
  }
  reportBytes(state, total);
}

}  // namespace

BENCHMARK(cursorMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(pageTurn)->Unit(benchmark::kMicrosecond);
// Two quiet waits per iteration: a fixed count keeps the run short.
BENCHMARK(fullRepaint)->Iterations(100)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  screens.firstPage = afterKeys("");
  screens.cursorDown = afterKeys(keyBytes(kKeyDown));
  screens.secondPage = afterKeys(keyBytes(kKeyRollDown));

  // The report goes to the real standard output; the terminal backend takes
  // stdin and stdout, which become the pseudo-terminal.
  const int realOutput = dup(STDOUT_FILENO);
  const int realInput = dup(STDIN_FILENO);
  std::ofstream report("/dev/fd/" + std::to_string(realOutput));
  int slave = -1;
  winsize size{};
  size.ws_row = kScreenRows;
  size.ws_col = kScreenColumns;
  if (openpty(&receiver.master, &slave, nullptr, nullptr, &size) != 0) {
    std::perror("openpty");
    return 1;
  }
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  receiver.start();
  setenv("TERM", "xterm-256color", 1);
  chooseLocale();
  std::string problem;
  std::unique_ptr<TerminalBackend> backend =
      TerminalBackend::open(AmbiguousWidthChoice::Narrow, problem);
  if (!backend) {
    report << "terminal backend: " << problem << "\n";
    return 1;
  }
  terminal = backend.get();
  receiver.waitUntilQuiet();
  report << "start-up (newterm to the first blank screen): " << receiver.bytes << " bytes\n";

  benchmark::ConsoleReporter console(benchmark::ConsoleReporter::OO_Tabular);
  console.SetOutputStream(&report);
  console.SetErrorStream(&report);
  benchmark::RunSpecifiedBenchmarks(&console);

  backend->close();
  dup2(realInput, STDIN_FILENO);
  dup2(realOutput, STDOUT_FILENO);
  close(slave);
  receiver.reader.join();
  benchmark::Shutdown();
  return 0;
}
