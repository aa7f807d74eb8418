// The g, / and n keys on the roster: the page and cursor they lead to, the
// marks they keep or clear, the page count they raise, and their refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/console.h"
#include "data/data_state.h"
#include "page/roster_state.h"
#include "roster/loop.h"
#include "support/keys.h"
#include "support/message_recorder.h"
#include "support/session.h"

namespace {

struct Roster {
  ScriptedSession session;
  MessageRecorder screen;
  Roster(int recordCount, int inUse) {
    startConsole(screen);
    fillSide(1, recordCount, inUse);
  }
  // Runs the roster on keys and leaves it with ESC.
  void run(std::string_view keys) {
    screen.type(keyBytes(keys, kKeyEsc));
    rosterLoop();
    EXPECT_EQ(screen.keysLeft(), 0u);
  }
  std::string message() const { return session.rowBytes(kMessageScreenRow).substr(0, 69); }
  std::string indicator() const { return columns(session, kMessageScreenRow, 70, 74); }
  // Columns 1 to 3 of the cursor's entry: its record number.
  std::string numberUnderCursor() const {
    return columns(session, screenRowOf(rosterState.cursorRow), 1, 3);
  }
};

std::string number3(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%3d", n);
  return text;
}

std::string goTo(const std::string& number) { return keyBytes('g', number, kKeyReturn); }
std::string find(const char* utf8) { return keyBytes('/', sjis(utf8), kKeyReturn); }

void setNames(int record, const char* kanji, const char* kana) {
  dataState.records[record][1] = makeRecord(kanji, kana);
}

TEST(GoTo, ShowsThePageThatHoldsTheEntryWithTheCursorOnIt) {
  const struct {
    const char* what;
    int recordCount, inUse;
    std::string number;
    int page, entry;
    const char* indicator;
  } cases[] = {
      {"first page", 100, 25, "3", 0, 3, "1/3  "},
      {"middle", 100, 25, "17", 1, 7, "2/3  "},
      {"last entry in use", 100, 25, "25", 2, 5, "3/3  "},
      {"a save slot's entry 217", 380, 250, "217", 21, 7, "22/26"},
      {"hexadecimal, as every number prompt takes", 100, 25, "$10", 1, 6, "2/3  "},
  };
  for (const auto& c : cases) {
    Roster roster(c.recordCount, c.inUse);
    roster.run(goTo(c.number));
    EXPECT_EQ(rosterState.currentPage, c.page) << c.what;
    EXPECT_EQ(cursorEntry(), c.entry) << c.what;
    EXPECT_EQ(cursorRowInWindow(), rosterState.cursorRow) << c.what;
    EXPECT_EQ(roster.numberUnderCursor(), number3(c.page * 10 + c.entry)) << c.what;
    EXPECT_EQ(roster.indicator(), c.indicator) << c.what;
    EXPECT_EQ(roster.message(), std::string(69, ' ')) << c.what;
  }
}

TEST(GoTo, RefusesANumberOutsideTheEntriesInUse) {
  const struct {
    const char* what;
    int inUse;
    std::string number;
    const char* message;
  } cases[] = {
      {"0", 25, "0", "番号は1から25までです。"},
      {"one past the last", 25, "26", "番号は1から25までです。"},
      {"negative", 25, "-3", "番号は1から25までです。"},
      {"not a number", 25, "x", "番号は1から25までです。"},
      {"two numbers on the line", 25, "5 7", "番号は1から25までです。"},
      {"an empty side", 0, "1", "この側にはデータがありません。"},
  };
  for (const auto& c : cases) {
    Roster roster(100, c.inUse);
    // From the second page with entry 4 under the cursor: nothing moves.
    const std::string start = c.inUse > 10 ? keyBytes(kKeyRollDown, kKeyUp) : "";
    roster.run(keyBytes(start, goTo(c.number)));
    EXPECT_EQ(roster.message(), asShown(sjis(c.message))) << c.what;
    EXPECT_EQ(rosterState.currentPage, c.inUse > 10 ? 1 : 0) << c.what;
    EXPECT_EQ(cursorEntry(), c.inUse > 10 ? 10 : 1) << c.what;
    EXPECT_EQ(cursorRowInWindow(), rosterState.cursorRow) << c.what;
    EXPECT_FALSE(dataState.modified) << c.what;
  }
}

// The page count is taken once at start-up; entries copied onto the side
// later lie on pages the page keys did not reach. Going there raises the
// count, so the indicator tells the truth and the page keys reach it too.
TEST(GoTo, AnEntryPastThePageCountRaisesIt) {
  Roster roster(100, 10);
  ASSERT_EQ(dataState.pageCount[1], 2);
  for (int i = 11; i <= 25; ++i) dataState.records[i][1] = makeRecord("写");
  dataState.firstEmpty[1] = 26;
  roster.run(keyBytes(goTo("23"), kKeyRollUp, kKeyRollDown));
  EXPECT_EQ(dataState.pageCount[1], 3);
  EXPECT_EQ(rosterState.currentPage, 2);
  EXPECT_EQ(roster.indicator(), "3/3  ");
}

TEST(GoTo, MarksStayOnTheSamePageAndGoWithIt) {
  const struct {
    const char* what;
    std::string number;
    bool marked;
  } cases[] = {{"same page", "5", true}, {"other page", "15", false}};
  for (const auto& c : cases) {
    Roster roster(100, 25);
    roster.run(keyBytes(kKeyDown, kKeySpace, goTo(c.number)));
    EXPECT_EQ(rosterState.marks[2], c.marked) << c.what;
    EXPECT_EQ(columns(roster.session, firstLineRow(2), 1, 1), c.marked ? "*" : " ") << c.what;
  }
}

TEST(Find, FindsTheNextNameAfterTheCursorInEveryFormOfKana) {
  const struct {
    const char* what;
    std::string keys;
    int record;
    const char* message;  // what stands on the message line at the end
  } cases[] = {
      {"hiragana finds half-width katakana", find("ぶしょう"), 4, ""},
      {"full-width katakana", find("ブショウ"), 4, ""},
      {"half-width katakana", find("ﾌﾞｼｮｳ"), 4, ""},
      {"a kanji name", find("鶴"), 14, ""},
      {"part of a kana name", find("しょ"), 4, ""},
      {"n goes on to the next", keyBytes(find("ぶしょう"), 'n'), 12, ""},
      {"n wraps round past the last entry", keyBytes(find("ぶしょう"), "nnn"), 4, ""},
      {"from the cursor on, wrapping", keyBytes(goTo("13"), find("ぶしょう")), 22, ""},
      {"the cursor's own entry comes last", keyBytes(goTo("22"), find("ﾀﾞｲ")), 22,
       "「ﾀﾞｲ」はこの一件だけです。"},
      {"n on the only match says so", keyBytes(find("鶴"), 'n'), 14, "「鶴」はこの一件だけです。"},
      {"not found leaves the cursor", keyBytes(goTo("7"), find("ぱ")), 7,
       "「ぱ」は見つかりませんでした。"},
  };
  for (const auto& c : cases) {
    Roster roster(100, 25);
    setNames(4, "赤丸", "ﾌﾞｼｮｳ");
    setNames(12, "青角", "ｱｶﾌﾞｼｮｳ");
    setNames(14, "白鶴", "ﾊｸ");
    setNames(22, "黒牙", "ﾀﾞｲﾌﾞｼｮｳ");
    roster.run(c.keys);
    EXPECT_EQ(cursorRecord(), c.record) << c.what;
    EXPECT_EQ(roster.numberUnderCursor(), number3(c.record)) << c.what;
    EXPECT_EQ(roster.message(), asShown(sjis(c.message))) << c.what;
  }
}

// Typed at the roster it does nothing; in the find text it refuses the
// text by its code, and the text found before stays for n.
TEST(Find, ACharacterWithoutAShiftJisFormIsRefusedByItsCode) {
  Roster roster(100, 25);
  setNames(4, "赤丸", "ﾌﾞｼｮｳ");
  roster.screen.type(find("ぶしょう"));
  roster.screen.typeUntypable(U'😀');
  roster.screen.type(keyBytes('/', sjis("ぶ")));
  roster.screen.typeUntypable(U'😀');
  roster.run(keyBytes(kKeyReturn));
  EXPECT_EQ(cursorRecord(), 4);
  EXPECT_EQ(roster.message(), asShown(sjis("「U+1F600」はシフトJISにない文字です。")));
  EXPECT_EQ(rosterState.findText, sjis("ぶしょう"));
}

// ESC, or RETURN on a line with nothing on it, leaves the go-to and find
// prompts with nothing done and the page whole again; nothing typed waits
// for a later prompt.
TEST(Find, CancelledOrEmptyFindsNothingAndDoesNotEndTheRoster) {
  const struct {
    const char* what;
    std::string keys;
  } cases[] = {
      {"ESC on the empty prompt", keyBytes('/', kKeyEsc)},
      {"ESC erases, ESC cancels", keyBytes('/', "abc", kKeyEsc, kKeyEsc)},
      {"RETURN alone", keyBytes('/', kKeyReturn)},
      {"go to: ESC on the empty prompt", keyBytes('g', kKeyEsc)},
      {"go to: ESC erases, ESC cancels", keyBytes('g', "12", kKeyEsc, kKeyEsc)},
      {"go to: RETURN alone", keyBytes('g', kKeyReturn)},
      {"go to: blanks only", keyBytes('g', "   ", kKeyReturn)},
  };
  for (const auto& c : cases) {
    Roster roster(100, 25);
    roster.run(c.keys);
    EXPECT_EQ(roster.message(), std::string(69, ' ')) << c.what;
    EXPECT_EQ(roster.indicator(), "1/3  ") << c.what;
    // The roster's own ESC comes after these keys; had the prompt's ESC
    // reached the roster, the g after it would not have run.
    roster.run(keyBytes(c.keys, goTo("15")));
    EXPECT_EQ(cursorRecord(), 15) << c.what;
    EXPECT_TRUE(rosterState.findText.empty()) << c.what;
  }
}

// A copy's result stays on the message line; a prompt or a message of
// these keys blanks it first, so that no tail of it shows.
TEST(GoTo, PromptsBlankTheResultOfACopy) {
  const struct {
    const char* what;
    std::string keys;
    const char* shown;
  } cases[] = {
      {"g", "g", "番号："},
      {"/", "/", "名前で検索："},
      {"n", "n", "先に[/]で名前を検索して下さい。"},
  };
  for (const auto& c : cases) {
    Roster roster(100, 25);
    roster.screen.type(keyBytes("cn", c.keys));
    EXPECT_THROW(rosterLoop(), KeyScriptExhausted) << c.what;
    EXPECT_EQ(roster.message(), asShown(sjis(c.shown))) << c.what;
  }
}

TEST(Find, NextWithoutAFindAsksForOne) {
  Roster roster(100, 25);
  roster.run("n");
  EXPECT_EQ(roster.message(), asShown(sjis("先に[/]で名前を検索して下さい。")));
  EXPECT_EQ(cursorRecord(), 1);
}

}  // namespace
