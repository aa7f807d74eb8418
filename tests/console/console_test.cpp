// The global console: output through the screen, presenting only when the
// program waits, the keyboard, the STOP key, the pause and the generator.
#include "console/console.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <string>
#include <vector>

#include "console/line_input.h"
#include "console/memory_backend.h"
#include "console/os/runtime.h"
#include "console/random.h"
#include "support/keys.h"

namespace {

// A backend whose STOP key the test presses, or whose signal it sends, at
// any moment, as the terminal notes them asynchronously.
class StopAtWill : public MemoryBackend {
 public:
  // Each call answers from a plain flag, not from the key script, so once a test sets it STOP
  // stays pressed until the test clears it. The scripted STOP and signal tests further down use a
  // plain MemoryBackend, whose own answers are not replaced.
  bool stopKeyPressed() override { return stop; }
  int endSignal() override { return signal; }
  bool stop = false;
  int signal = 0;
};

class Console : public testing::Test {
 protected:
  // Connects the free console functions to this fixture's backend, so every test begins with a
  // cleared screen, the full window and no keys queued.
  void SetUp() override { startConsole(keys); }
  std::string row(int screenRow) const { return consoleScreen().rowBytes(screenRow); }
  StopAtWill keys;
};

// The numbers carry no padding of their own: C and -123 fill columns 1 to 5, the 0 stands in
// column 7, and the thirteen digits, too many for 32 bits, run from column 9 to 21. That leaves
// the cursor in column 22.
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

// Window row 21 of a window whose top is screen row 3 is screen row 3 + 21 - 1 = 23. The text
// starts in column 5, index 4 of the row's bytes, and three characters move the cursor to 8.
// Clearing also takes the cursor back to the window's first row.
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

// The counts are running totals, so the order of the steps matters: each one builds on the changes
// still unshown from the steps before it. The cursor move and the window change are not presented
// by themselves; they wait for the pause or key wait that follows.
TEST_F(Console, PresentsOnlyWhenWaitingAndOnlyAfterAChange) {
  struct Step {
    const char* what;
    void (*act)();
    int presentsAfter;
  };
  // Two keys are exactly enough: the first readKey takes the a, waitForKey fetches the b and holds
  // it, and the last readKey returns that held byte, still presenting the clear before it.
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

// A character the old keyboard cannot type reaches the text prompts'
// readTextKey alone; for every other reader it was never typed. A 0 and
// FF that carry no character (bytes of a script) stay what they are.
TEST_F(Console, ACharacterWithoutAShiftJisFormReachesTextPromptsAlone) {
  // Alone in the script, such a character leaves the poll answering false. Set between typed keys
  // it is skipped, so the arrow's two bytes are followed directly by the y.
  keys.typeUntypable(U'😀');
  EXPECT_FALSE(keyAvailable());
  keys.type(keyBytes(codeKey(kKeyUp)));
  keys.typeUntypable(U'𠮷');
  keys.type("y");
  EXPECT_TRUE(keyAvailable());
  EXPECT_EQ(readKey(), kNoCharacterKey);
  EXPECT_EQ(readKey(), kKeyUp);
  EXPECT_EQ(readKey(), 'y');
  keys.typeUntypable(U'😀');
  keys.type("z");
  waitForKey();
  EXPECT_EQ(readKey(), 'z');
  keys.typeUntypable(U'𠮷');
  // Skipping the last character leaves an empty script, and the wait then reports that instead of
  // returning with nothing to read.
  EXPECT_THROW(waitForKey(), KeyScriptExhausted);

  // The same pair, 0 and kKeyUntypable, comes up twice: first for a real character, then as script
  // bytes. Only untypableCharacter tells them apart, giving the character after the first pair and
  // 0 after the second, so a caller has to ask for it before reading on.
  keys.type("a");
  keys.typeUntypable(U'😀');
  keys.type(keyBytes(codeKey(kKeyUntypable)));
  EXPECT_EQ(readTextKey(), 'a');
  EXPECT_EQ(untypableCharacter(), 0u);
  EXPECT_EQ(readTextKey(), kNoCharacterKey);
  EXPECT_EQ(readTextKey(), kKeyUntypable);
  EXPECT_EQ(untypableCharacter(), U'😀');
  EXPECT_EQ(readKey(), kNoCharacterKey);
  EXPECT_EQ(readKey(), kKeyUntypable);
  EXPECT_EQ(untypableCharacter(), 0u);
}

TEST_F(Console, WaitForKeyKeepsTheByteForReadKey) {
  keys.type("qr");
  waitForKey();
  // Of the two keys, one has moved from the script into the console's own holding place, hence one
  // left. A second fetch here would lose the q or leave none.
  waitForKey();  // a byte already waits: takes nothing more
  EXPECT_EQ(keys.keysLeft(), 1u);
  EXPECT_TRUE(keyAvailable());
  EXPECT_EQ(readKey(), 'q');
  EXPECT_EQ(readKey(), 'r');
  EXPECT_THROW(waitForKey(), KeyScriptExhausted);
}

// A queued key neither shortens the pause nor is used up by it.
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

// A step that returns normally is recorded as a failure, and an exception other than ProgramHalt
// passes through and fails the test as well. The step is a plain function pointer, so the lambdas
// given to it cannot capture anything.
void expectStopHalt(void (*step)()) {
  try {
    step();
    ADD_FAILURE() << "no halt";
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.exitCode, kStopKeyExitCode);
    EXPECT_EQ(halt.report, "^C\r\n");
  }
}

void expectSignalHalt(void (*step)(), int signalNumber) {
  try {
    step();
    ADD_FAILURE() << "no halt";
  } catch (const SignalHalt& halt) {
    EXPECT_EQ(halt.signalNumber, signalNumber);
  }
}

// A signal ends the session at the same points as STOP, and wins when both
// came: the session ends either way, and the signal's exit status is the
// one its sender waits for.
TEST_F(Console, StopKeyAndSignalsHaltAtEveryWriteAndWait) {
  struct Case {
    const char* what;
    void (*step)();
  };
  // readNumber stands here beside the basic operations because it is built on console reads and
  // must let the halt pass through its line editing.
  const Case cases[] = {
      {"writeText", [] { writeText("x"); }},    {"writeChar", [] { writeChar('x'); }},
      {"writeNumber", [] { writeNumber(7); }},  {"newLine", [] { newLine(); }},
      {"clearWindow", [] { clearWindow(); }},   {"writeFastConsole", [] { writeFastConsole('x'); }},
      {"keyAvailable", [] { keyAvailable(); }}, {"readKey", [] { readKey(); }},
      {"waitForKey", [] { waitForKey(); }},     {"pauseMs", [] { pauseMs(1000); }},
      {"readNumber", [] { readNumber(); }},
  };
  struct End {
    bool stop;
    int signal;
  };
  // STOP alone, a signal alone, then both at once; the third pair is the one that proves the
  // signal's precedence.
  for (const End end : {End{true, 0}, End{false, SIGTERM}, End{true, SIGHUP}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " signal " + std::to_string(end.signal));
      StopAtWill backend;
      startConsole(backend);
      // With a whole number line queued, a reading step that missed the halt would find keys and
      // return, and so be reported as having no halt.
      backend.type(keyBytes("12", kKeyReturn));
      backend.stop = end.stop;
      backend.signal = end.signal;
      if (end.signal != 0)
        expectSignalHalt(c.step, end.signal);
      else
        expectStopHalt(c.step);
      EXPECT_EQ(backend.keysLeft(), 0u) << "keys are discarded";
      // The check comes before the output, so a halted write leaves the first row blank and the
      // fast console empty.
      EXPECT_EQ(consoleScreen().rowBytes(1), std::string(80, ' ')) << "nothing written";
      EXPECT_TRUE(backend.fastOutput().empty());
    }
  }
}

TEST_F(Console, StopKeyEndsAPauseAfterItsSleep) {
  // STOP is down before the pause begins, yet the full 1000 ms are recorded: the halt comes after
  // the sleep, not in place of it.
  keys.stop = true;
  expectStopHalt([] { pauseMs(1000); });
  EXPECT_EQ(keys.pauses(), std::vector<int>{1000});
}

// A scripted STOP holds its place in the queue: the a before it is still delivered, and the b
// behind it is discarded by the halt.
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

TEST(ConsoleSignal, ScriptedSignalEndsTheWaitForTheNextKey) {
  MemoryBackend backend;
  startConsole(backend);
  backend.type("a");
  backend.typeSignal(SIGHUP);
  backend.type("b");
  EXPECT_EQ(readKey(), 'a');
  expectSignalHalt([] { readKey(); }, SIGHUP);
  EXPECT_EQ(backend.keysLeft(), 0u);
}

// Nothing of the highlight, the title or the status row is on the grid;
// each shows from the next wait on, and setting the same again costs no
// present.
TEST(ConsoleBesideTheGrid, ChangesNoCellAndShowsAtTheNextWait) {
  MemoryBackend backend;
  startConsole(backend);
  writeText("No. abc");
  keyAvailable();
  // A copy, not a reference: the live screen would be compared with itself below and could never
  // differ.
  const VirtualScreen before = consoleScreen();
  setHighlight(1, 1, 7);
  setTerminalTitle("kvdata.q8 *");
  setStatusRow("entry 3 of 120");
  // Three settings have been changed but no wait has run, so the count is still 1 from the poll
  // above; the next poll shows all three in one present.
  EXPECT_EQ(backend.presentCount(), 1);
  keyAvailable();
  EXPECT_EQ(backend.presentCount(), 2);
  for (int row = 1; row <= kScreenRows; ++row)
    EXPECT_EQ(consoleScreen().rowBytes(row), before.rowBytes(row)) << row;
  EXPECT_EQ(backend.shown().highlight, (Highlight{1, 1, 7}));
  EXPECT_EQ(backend.shown().title, "kvdata.q8 *");
  EXPECT_EQ(backend.shown().statusRow, "entry 3 of 120");

  setHighlight(1, 1, 7);
  setTerminalTitle("kvdata.q8 *");
  setStatusRow("entry 3 of 120");
  keyAvailable();
  EXPECT_EQ(backend.presentCount(), 2) << "nothing changed";

  clearHighlight();
  // ESC and BEL would let a title end or begin a terminal sequence; each is replaced by one
  // question mark and the printable bytes between them stay.
  setTerminalTitle("a\x1b]2;b\x07");
  keyAvailable();
  EXPECT_EQ(backend.shown().highlight, Highlight{});
  EXPECT_EQ(backend.shown().title, "a?]2;b?") << "no control byte reaches a backend";
}

TEST(ConsoleBesideTheGrid, AHighlightOffTheScreenIsNone) {
  MemoryBackend backend;
  startConsole(backend);
  struct SpanCase {
    int row, first, last;
    Highlight shown;
  };
  // A span is kept when its row is 1 to 24 and its columns satisfy 1 <= first <= last <= 80.
  // Otherwise it is refused whole, not clipped: 70 to 81 gives no highlight rather than 70 to 80.
  const SpanCase cases[] = {
      {3, 1, 80, {3, 1, 80}}, {24, 5, 5, {24, 5, 5}}, {0, 1, 5, {}},   {25, 1, 5, {}},
      {3, 0, 5, {}},          {3, 6, 5, {}},          {3, 70, 81, {}},
  };
  for (const SpanCase& c : cases) {
    // A valid highlight is set first, so a refused span has to remove it; merely ignoring the call
    // would leave 1, 1, 1 in place.
    setHighlight(1, 1, 1);
    setHighlight(c.row, c.first, c.last);
    EXPECT_EQ(consoleScreen().highlight, c.shown) << c.row << " " << c.first << "-" << c.last;
  }
}

TEST(ConsoleRandom, SeededSequenceRepeatsAndStaysInRange) {
  seedRandom(12345);
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 50; ++i) first.push_back(randomBelow(10));
  seedRandom(12345);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(randomBelow(10), first[static_cast<std::size_t>(i)]);
  for (const std::uint32_t value : first) EXPECT_LT(value, 10u);
  // A bound of 0 has no value below it; the generator answers 0 instead of dividing by it or
  // failing.
  EXPECT_EQ(randomBelow(0), 0u);
  EXPECT_EQ(randomBelow(1), 0u);
}

TEST(ConsoleRandom, EveryValueOfASmallRangeComesUp) {
  seedRandom(1);
  std::set<std::uint32_t> seen;
  for (int i = 0; i < 600; ++i) seen.insert(randomBelow(6));
  EXPECT_EQ(seen, (std::set<std::uint32_t>{0, 1, 2, 3, 4, 5}));
}

// The sleep moves the simulated clock to 4321, so seeding from the clock must give the same draw
// as the seed 4321. The range of 2^31 makes an accidental match with the neighbouring seed 4322
// unlikely.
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
