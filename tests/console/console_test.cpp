// The global console: output through the screen, presenting only when the
// program waits, the keyboard, the STOP key, the pause and the generator.
#include "console/console.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/line_input.h"
#include "console/memory_backend.h"
#include "console/os/runtime.h"
#include "console/random.h"
#include "support/keys.h"

namespace {

// A backend whose STOP key the test presses at any moment, as the terminal
// notes it asynchronously.
class StopAtWill : public MemoryBackend {
 public:
  bool stopKeyPressed() override { return stop; }
  bool stop = false;
};

class Console : public testing::Test {
 protected:
  void SetUp() override { startConsole(keys); }
  std::string row(int screenRow) const { return consoleScreen().rowBytes(screenRow); }
  StopAtWill keys;
};

TEST_F(Console, OutputOperationsWriteAtTheCursor) {
  writeText("AB");
  newLine();
  writeChar('C');
  writeNumber(-123);
  writeChar(' ');
  writeNumber(0);
  writeChar(' ');
  writeNumber(1234567890123);
  EXPECT_EQ(row(1).substr(0, 3), "AB ");
  EXPECT_EQ(row(2).substr(0, 22), "C-123 0 1234567890123 ");
  EXPECT_EQ(cursorColumnInWindow(), 22);
  EXPECT_EQ(cursorRowInWindow(), 2);
}

TEST_F(Console, WindowOperationsAreWindowRelative) {
  setWindow(1, 3, 80, 23);
  moveCursor(5, 21);
  writeText("msg");
  EXPECT_EQ(row(23).substr(4, 3), "msg");
  EXPECT_EQ(cursorColumnInWindow(), 8);
  EXPECT_EQ(cursorRowInWindow(), 21);
  clearWindow();
  EXPECT_EQ(row(23), std::string(80, ' '));
  EXPECT_EQ(cursorRowInWindow(), 1);
}

TEST_F(Console, StartConsoleResetsTheScreen) {
  setWindow(10, 10, 20, 20);
  writeText("old");
  startConsole(keys);
  EXPECT_EQ(row(10), std::string(80, ' '));
  EXPECT_EQ(consoleScreen().windowLeft, 1);
  EXPECT_EQ(consoleScreen().windowBottom, kScreenRows);
}

TEST_F(Console, PresentsOnlyWhenWaitingAndOnlyAfterAChange) {
  struct Step {
    const char* what;
    void (*act)();
    int presentsAfter;
  };
  keys.type("ab");
  const std::vector<Step> steps = {
      {"output alone", [] { writeText("x"); }, 0},
      {"first wait shows it", [] { keyAvailable(); }, 1},
      {"no change, no present", [] { keyAvailable(); }, 1},
      {"key read without change", [] { readKey(); }, 1},
      {"cursor move", [] { moveCursor(3, 3); }, 1},
      {"pause after a change", [] { pauseMs(1000); }, 2},
      {"pause without a change", [] { pauseMs(1000); }, 2},
      {"window change", [] { setWindow(1, 2, 80, 24); }, 2},
      {"wait for a key", [] { waitForKey(); }, 3},
      {"clear", [] { clearWindow(); }, 3},
      {"key read after a change", [] { readKey(); }, 4},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(keys.presentCount(), step.presentsAfter) << step.what;
  }
}

TEST_F(Console, KeyWithoutACharacterGivesZeroThenItsCode) {
  keys.type(keyBytes(codeKey(kKeyUp), 'y'));
  EXPECT_TRUE(keyAvailable());
  EXPECT_EQ(readKey(), kNoCharacterKey);
  EXPECT_EQ(readKey(), kKeyUp);
  EXPECT_EQ(readKey(), 'y');
  EXPECT_FALSE(keyAvailable());
}

TEST_F(Console, WaitForKeyKeepsTheByteForReadKey) {
  keys.type("qr");
  waitForKey();
  waitForKey();  // a byte already waits: takes nothing more
  EXPECT_EQ(keys.keysLeft(), 1u);
  EXPECT_TRUE(keyAvailable());
  EXPECT_EQ(readKey(), 'q');
  EXPECT_EQ(readKey(), 'r');
  EXPECT_THROW(waitForKey(), KeyScriptExhausted);
}

TEST_F(Console, PauseSleepsWithKeysStillQueued) {
  keys.type("k");
  pauseMs(1000);
  EXPECT_EQ(keys.pauses(), std::vector<int>{1000});
  EXPECT_EQ(keys.clock(), 1000u);
  EXPECT_EQ(readKey(), 'k');
}

TEST_F(Console, FastConsoleBypassesTheScreen) {
  writeFastConsole('\x1b');
  writeFastConsole('[');
  EXPECT_EQ(keys.fastOutput(), "\x1b[");
  EXPECT_EQ(row(1), std::string(80, ' '));
}

void expectStopHalt(void (*step)()) {
  try {
    step();
    ADD_FAILURE() << "no halt";
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.exitCode, kStopKeyExitCode);
    EXPECT_EQ(halt.report, "^C\r\n");
  }
}

TEST_F(Console, StopKeyHaltsAtEveryWriteAndWait) {
  struct Case {
    const char* what;
    void (*step)();
  };
  const Case cases[] = {
      {"writeText", [] { writeText("x"); }},    {"writeChar", [] { writeChar('x'); }},
      {"writeNumber", [] { writeNumber(7); }},  {"newLine", [] { newLine(); }},
      {"clearWindow", [] { clearWindow(); }},   {"writeFastConsole", [] { writeFastConsole('x'); }},
      {"keyAvailable", [] { keyAvailable(); }}, {"readKey", [] { readKey(); }},
      {"waitForKey", [] { waitForKey(); }},     {"pauseMs", [] { pauseMs(1000); }},
      {"readNumber", [] { readNumber(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StopAtWill backend;
    startConsole(backend);
    backend.type(keyBytes("12", kKeyReturn));
    backend.stop = true;
    expectStopHalt(c.step);
    EXPECT_EQ(backend.keysLeft(), 0u) << "keys are discarded";
    EXPECT_EQ(consoleScreen().rowBytes(1), std::string(80, ' ')) << "nothing written";
    EXPECT_TRUE(backend.fastOutput().empty());
  }
}

TEST_F(Console, StopKeyEndsAPauseAfterItsSleep) {
  keys.stop = true;
  expectStopHalt([] { pauseMs(1000); });
  EXPECT_EQ(keys.pauses(), std::vector<int>{1000});
}

TEST(ConsoleStopKey, ScriptedStopHaltsWhenTheReadReachesIt) {
  MemoryBackend backend;
  startConsole(backend);
  backend.type(keyBytes('a', kKeyStop, 'b'));
  EXPECT_EQ(readKey(), 'a');
  expectStopHalt([] { readKey(); });
  EXPECT_EQ(backend.keysLeft(), 0u);
}

TEST(ConsoleStopKey, ScriptedStopHaltsTheKeyPoll) {
  MemoryBackend backend;
  startConsole(backend);
  backend.type(keyBytes(kKeyStop, 'b'));
  expectStopHalt([] { keyAvailable(); });
}

TEST(ConsoleRandom, SeededSequenceRepeatsAndStaysInRange) {
  seedRandom(12345);
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 50; ++i) first.push_back(randomBelow(10));
  seedRandom(12345);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(randomBelow(10), first[static_cast<std::size_t>(i)]);
  for (const std::uint32_t value : first) EXPECT_LT(value, 10u);
  EXPECT_EQ(randomBelow(0), 0u);
  EXPECT_EQ(randomBelow(1), 0u);
}

TEST(ConsoleRandom, EveryValueOfASmallRangeComesUp) {
  seedRandom(1);
  std::set<std::uint32_t> seen;
  for (int i = 0; i < 600; ++i) seen.insert(randomBelow(6));
  EXPECT_EQ(seen, (std::set<std::uint32_t>{0, 1, 2, 3, 4, 5}));
}

TEST(ConsoleRandom, ClockSeedFollowsTheBackendClock) {
  MemoryBackend backend;
  startConsole(backend);
  backend.sleepMs(4321);
  seedRandomFromClock();
  const std::uint32_t fromClock = randomBelow(1u << 31);
  seedRandom(4321);
  EXPECT_EQ(randomBelow(1u << 31), fromClock);
  seedRandom(4322);
  EXPECT_NE(randomBelow(1u << 31), fromClock);
}

}  // namespace
