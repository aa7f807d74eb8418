// The in-memory backend: the key script, the STOP byte and the screen as text.
#include "console/memory_backend.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "support/keys.h"

namespace {

// Plays the part of a program reading the in-memory console backend: each key test queues bytes or
// signals first, then polls keyWaiting or reads nextKeyByte. The queue, the STOP flag and the end
// signal are all kept in the backend object, so what a check sees depends on the calls made before
// it. The clock test does the same for sleeps. The remaining tests put bytes or cells into a
// VirtualScreen and compare one row as screenRowText decodes it to UTF-8.
TEST(MemoryBackendKeys, DeliversTheScriptThenRunsOut) {
  MemoryBackend keys;
  keys.type("ab");
  keys.type(keyBytes(kNoCharacterKey));
  EXPECT_TRUE(keys.keyWaiting());
  EXPECT_EQ(keys.nextKeyByte(), 'a');
  EXPECT_EQ(keys.nextKeyByte(), 'b');
  // A 0 in the script is handed out like other key bytes, so a 0 result does not mean that the
  // script has run out; that case throws.
  EXPECT_EQ(keys.nextKeyByte(), 0);
  EXPECT_FALSE(keys.keyWaiting());
  EXPECT_THROW(keys.nextKeyByte(), KeyScriptExhausted);
}

TEST(MemoryBackendKeys, StopByteSetsTheFlagAndIsNeverDelivered) {
  MemoryBackend keys;
  keys.type(keyBytes('a', kKeyStop, 'b'));
  EXPECT_EQ(keys.nextKeyByte(), 'a');
  EXPECT_FALSE(keys.stopKeyPressed());
  // The order of these checks matters. Reading 'a' did not look past it, so the flag was still
  // clear; this poll takes the STOP byte off the queue, sets the flag and answers for 'b', the one
  // key left.
  EXPECT_TRUE(keys.keyWaiting());
  EXPECT_TRUE(keys.stopKeyPressed());
  EXPECT_EQ(keys.keysLeft(), 1u);
  keys.discardKeys();
  EXPECT_EQ(keys.keysLeft(), 0u);
  EXPECT_FALSE(keys.keyWaiting());
}

TEST(MemoryBackendKeys, StopByteEndsAWaitingRead) {
  MemoryBackend keys;
  keys.type(keyBytes(kKeyStop));
  // The result is ignored: what counts is that the read returns with nothing behind the STOP byte,
  // instead of throwing KeyScriptExhausted.
  keys.nextKeyByte();
  EXPECT_TRUE(keys.stopKeyPressed());
}

TEST(MemoryBackendKeys, ATypedSignalArrivesOnceTheKeysBeforeItAreRead) {
  MemoryBackend keys;
  keys.type("ab");
  keys.typeSignal(SIGTERM);
  keys.type("c");
  EXPECT_EQ(keys.nextKeyByte(), 'a');
  EXPECT_EQ(keys.nextKeyByte(), 'b');
  EXPECT_EQ(keys.endSignal(), 0) << "the program has not waited since";
  EXPECT_FALSE(keys.keyWaiting()) << "the keys after it never come";
  EXPECT_EQ(keys.endSignal(), SIGTERM);
  EXPECT_EQ(keys.nextKeyByte(), 0) << "a wait ends at once";
  // 'c' is still counted, although neither the poll nor the read hands it out once the signal has
  // arrived.
  EXPECT_EQ(keys.keysLeft(), 1u);
}

TEST(MemoryBackendKeys, ADeliveredSignalIsThereAtOnceAndTheFirstOneCounts) {
  MemoryBackend keys;
  keys.type("a");
  // Unlike typeSignal this does not queue behind the keys: 'a' is still unread, yet the read below
  // gives 0.
  keys.deliverSignal(SIGHUP);
  keys.deliverSignal(SIGTERM);
  EXPECT_EQ(keys.endSignal(), SIGHUP);
  EXPECT_EQ(keys.nextKeyByte(), 0);
}

TEST(MemoryBackendClock, SleepAdvancesTheClockAndIsRecorded) {
  MemoryBackend keys;
  keys.sleepMs(1000);
  keys.sleepMs(250);
  EXPECT_EQ(keys.clock(), 1250u);
  EXPECT_EQ(keys.clockMs(), 1250u);
  EXPECT_EQ(keys.pauses(), (std::vector<int>{1000, 250}));
}

struct RowCase {
  // Becomes the suffix of the test name, so gtest needs it unique and made of letters and digits.
  std::string name;
  std::string bytes;  // written from the top left
  std::string text;   // the start of row 1 as UTF-8
};

class ScreenRowText : public testing::TestWithParam<RowCase> {};

TEST_P(ScreenRowText, Decodes) {
  VirtualScreen screen;
  screen.writeBytes(GetParam().bytes);
  const std::string text = screenRowText(screen, 1);
  // Compares only as many bytes as the case gives; a trailing blank in the expected text shows
  // that nothing spilled into the next column.
  EXPECT_EQ(text.substr(0, GetParam().text.size()), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenRowText,
                         testing::Values(RowCase{"Ascii", "Abc \\~", "Abc \\~ "},
                                         RowCase{"DoubleByte", "\x88\x9f\x95\x90", "亜武 "},
                                         RowCase{"HalfWidthKana", "\xb1\xb2", "ｱｲ "},
                                         RowCase{"ControlBytes",
                                                 std::string("a\x01\x7f"
                                                             "b",
                                                             4),
                                                 "a??b"},
                                         RowCase{"UndefinedSingleBytes", "\x80\xa0\xfd", "??? "},
                                         RowCase{"UndecodablePair",
                                                 "\x85\x40"
                                                 "x",
                                                 "?x"},
                                         RowCase{"LeadBeforeANonTrailByte",
                                                 "\x88"
                                                 "0"
                                                 "x",
                                                 "?x"}),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST(ScreenRowTextHalves, OrphanHalvesShowAsQuestionMarks) {
  VirtualScreen screen;
  screen.cells[0][0] = Cell{0x9f, CellKind::Trail};
  screen.cells[0][79] = Cell{0x88, CellKind::Lead};
  const std::string text = screenRowText(screen, 1);
  EXPECT_EQ(text, "?" + std::string(78, ' ') + "?");
}

TEST(ScreenRowTextHalves, WholeRowAndRowsOutsideTheScreen) {
  VirtualScreen screen;
  screen.moveCursor(1, 24);
  screen.writeBytes("\x88\x9f");
  // The kanji is one character but fills two columns, so 78 blanks complete the 80.
  EXPECT_EQ(screenRowText(screen, 24), "亜" + std::string(78, ' '));
  EXPECT_EQ(screenRowText(screen, 0), "");
  EXPECT_EQ(screenRowText(screen, 25), "");
}

}  // namespace
