// The help screen: what it lists, that it fits the screen, and that the
// roster comes back exactly as it was, its leaving key not acted on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/language.h"
#include "console/sjis.h"
#include "data/data_state.h"
#include "page/roster_state.h"
#include "roster/help_texts.h"
#include "roster/loop.h"
#include "support/keys.h"
#include "support/session.h"

namespace {

// Keeps every screen the program showed.
class ScreenRecorder : public MemoryBackend {
 public:
  // Whole copies, one per present, so a frame stays comparable after the loop has drawn over the
  // live screen.
  std::vector<VirtualScreen> shown;
  void present(const VirtualScreen& screen) override {
    shown.push_back(screen);
    MemoryBackend::present(screen);
  }
};

// Compares text, cursor, window and highlight. Rows count from 1 here, as they do for rowBytes.
bool sameScreen(const VirtualScreen& a, const VirtualScreen& b) {
  for (int row = 1; row <= kScreenRows; ++row)
    if (a.rowBytes(row) != b.rowBytes(row)) return false;
  return a.cursorColumn == b.cursorColumn && a.cursorLine == b.cursorLine &&
         a.windowLeft == b.windowLeft && a.windowTop == b.windowTop &&
         a.windowRight == b.windowRight && a.windowBottom == b.windowBottom &&
         a.highlight == b.highlight;
}

// The newline after each row keeps a search from matching a key name that would exist only across
// the seam of two rows. The rows follow the language in force at the call, so setLanguage has to
// come first.
std::string allRows() {
  std::string text;
  for (const std::string& row : helpScreenRows()) text += row + "\n";
  return text;
}

TEST(HelpScreen, FitsTheScreenAndNamesEveryKeyInBothLanguages) {
  struct Case {
    Language language;
    std::vector<const char*> mentions;
  };
  const Case cases[] = {
      {Language::Japanese,
       {"[↑]",   "[↓]",   "[UP]", "[DW]", "[SPC]",    "[TAB]",    "[RET]", "[C]", "[D]",     "[E]",
        "[S]",   "[ESC]", "[u]",  "[U]",  "[r]",      "[R]",      "[g]",   "[/]", "[n]",     "[?]",
        "[END]", "[BS]",  "[0]",  "[9]",  "名前(漢)", "名前(仮)", "性",    "相",  "歳",      "兵",
        "勇名",  "武",    "知",   "政",   "魅",       "親",       "顔",    "順",  "何かキー"}},
      {Language::English,
       {"[Up]", "[Dn]",    "[PgUp]", "[PgDn]", "[Space]", "[Tab]", "[Enter]", "[C]",
        "[D]",  "[E]",     "[S]",    "[Esc]",  "[u]",     "[U]",   "[r]",     "[R]",
        "[g]",  "[/]",     "[n]",    "[?]",    "[End]",   "[BS]",  "[0]",     "[9]",
        "Name", "Reading", "Sex",    "Cmp",    "Age",     "Troop", "Fame",    "War",
        "Int",  "Pol",     "Chr",    "Par",    "Face",    "Typ",   "any key"}},
  };
  for (const Case& c : cases) {
    setLanguage(c.language);
    const std::vector<std::string>& rows = helpScreenRows();
    EXPECT_LE(rows.size(), static_cast<std::size_t>(kScreenRows));
    // Sizes are bytes of Shift-JIS text, where a kanji counts as two, matching the two columns it
    // takes.
    for (const std::string& row : rows) EXPECT_LT(row.size(), 80u) << row;
    const std::string text = allRows();
    for (const char* mention : c.mentions)
      EXPECT_NE(text.find(toSjis(mention)), std::string::npos) << mention;
  }
  // The language outlives the test, so it goes back to Japanese for the tests that compare
  // Japanese texts.
  setLanguage(Language::Japanese);
}

TEST(HelpScreen, AnyKeyGivesTheRosterBackAsItWasAndIsNotActedOn) {
  struct Case {
    const char* what;
    std::string open;
    std::string leave;
  };
  const Case cases[] = {
      {"? and ESC", "?", keyBytes(kKeyEsc)},
      {"HELP and the down arrow", codeKey(kKeyHelp), codeKey(kKeyDown)},
      {"? and e", "?", "e"},
      {"? and SPACE", "?", keyBytes(kKeySpace)},
  };
  for (const Case& c : cases) {
    ScriptedSession session;
    ScreenRecorder screens;
    // Started after the session, so the loop takes its keys from this recorder and shows its
    // frames on it, not on session.keys.
    startConsole(screens);
    fillSide(1, 100, 25);
    // Second page, cursor on entry 3 with entry 2 marked, and a copy
    // result on the message line.
    screens.type(keyBytes(kKeyRollDown, kKeyDown, kKeySpace, "cn", c.open, c.leave, kKeyEsc));
    rosterLoop();

    std::size_t help = 0;
    // Finds the first frame whose top row begins with the first help row. The frames on either
    // side of it are the roster before and after the help.
    while (help < screens.shown.size() &&
           !screens.shown[help].rowBytes(1).starts_with(helpScreenRows()[0]))
      ++help;
    ASSERT_GT(help, 0u) << c.what;
    // Also fails when no help frame was found, since help then equals the size. Both checks are
    // ASSERTs because the indexing below would run out of bounds.
    ASSERT_LT(help + 1, screens.shown.size()) << c.what;
    EXPECT_TRUE(sameScreen(screens.shown[help - 1], screens.shown[help + 1])) << c.what;
    EXPECT_EQ(screens.shown[help].highlight.row, 0) << c.what;
    EXPECT_EQ(screens.shown[help + 1].highlight.row, 7) << c.what;  // entry 3
    // Nothing acted on the leaving key: no mark toggled, no cursor moved,
    // no menu opened, and ESC did not end the roster (the last ESC did).
    EXPECT_EQ(rosterState.currentPage, 1) << c.what;
    EXPECT_EQ(cursorEntry(), 3) << c.what;
    EXPECT_TRUE(rosterState.marks[2]) << c.what;
    EXPECT_FALSE(rosterState.marks[3]) << c.what;
    EXPECT_EQ(screens.keysLeft(), 0u) << c.what;
    // Ten double-byte characters make the 20 bytes compared; row 23 is the message line.
    EXPECT_EQ(screens.shown.back().rowBytes(23).substr(0, 20), toSjis("コピーしませんでした"))
        << c.what;
  }
}

TEST(HelpScreen, F1StaysIgnored) {
  ScriptedSession session;
  fillSide(1, 100, 5);
  session.keys.type(keyBytes(codeKey(functionKey(1)), kKeyEsc));
  rosterLoop();
  // One present is the roster itself; an opened help screen would have added another.
  EXPECT_EQ(session.keys.presentCount(), 1);
}

}  // namespace
