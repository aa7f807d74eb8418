// Where the user is: the highlighted entry, the terminal title and the
// status row follow the cursor, the side, the slot and unsaved changes.
#include "page/where_am_i.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/language.h"
#include "data/data_state.h"
#include "page/roster_state.h"
#include "roster/loop.h"
#include "support/keys.h"
#include "support/session.h"

namespace {

TEST(WhereAmI, FollowsTheCursorTheSideAndTheChanges) {
  const struct {
    const char* what;
    bool saveMode;
    std::string keys;
    int highlightRow;
    const char* title;
    const char* statusRow;
  } cases[] = {
      {"start", false, "", 3, "rosteredit - kvdata.q8 側1", "kvdata.q8 側1  No.1/25"},
      {"cursor down twice", false, keyBytes(kKeyDown, kKeyDown), 7, "rosteredit - kvdata.q8 側1",
       "kvdata.q8 側1  No.3/25"},
      {"next page", false, keyBytes(kKeyRollDown, kKeyUp), 21, "rosteredit - kvdata.q8 側1",
       "kvdata.q8 側1  No.20/25"},
      {"go to", false, keyBytes("g24\r"), 9, "rosteredit - kvdata.q8 側1",
       "kvdata.q8 側1  No.24/25"},
      {"the other side", false, keyBytes(kKeyTab, kKeyDown), 5, "rosteredit - b.q8 側2",
       "b.q8 側2  No.2/4"},
      {"an edit", false, keyBytes("e5", "77\r"), 3, "rosteredit - kvdata.q8 側1 *",
       "kvdata.q8 側1  No.1/25  *未セーブ"},
      {"a save slot", true, keyBytes(kKeyDown), 5, "rosteredit - savedata.q8 スロット3 側1",
       "savedata.q8 スロット3 側1  No.2/25"},
  };
  for (const auto& c : cases) {
    ScriptedSession session;
    if (c.saveMode) {
      dataState.saveMode = true;
      dataState.saveSlot = 3;
      fillSide(1, 380, 25);
    } else {
      fillSide(1, 100, 25);
      fillSide(2, 100, 4);
      dataState.hasSecondFile = true;
      dataState.secondFileName = "b.q8";
    }
    // What the user sees while the roster waits for the next key.
    session.keys.type(c.keys);
    EXPECT_THROW(rosterLoop(), KeyScriptExhausted) << c.what;
    const VirtualScreen& shown = session.keys.shown();
    EXPECT_EQ(shown.highlight.row, c.highlightRow) << c.what;
    EXPECT_EQ(shown.highlight.firstColumn, 1) << c.what;
    EXPECT_EQ(shown.highlight.lastColumn, kScreenColumns) << c.what;
    EXPECT_EQ(shown.title, c.title) << c.what;
    EXPECT_EQ(shown.statusRow, c.statusRow) << c.what;
  }
}

// Leaving takes the highlight and the status row away; the title stays
// for the terminal backend to give back.
TEST(WhereAmI, LeavingClearsTheHighlightAndTheStatusRow) {
  ScriptedSession session;
  fillSide(1, 100, 5);
  session.keys.type(keyBytes(kKeyDown, kKeyEsc));
  rosterLoop();
  EXPECT_EQ(consoleScreen().highlight.row, 0);
  EXPECT_EQ(consoleScreen().statusRow, "");
}

TEST(WhereAmI, EnglishWords) {
  ScriptedSession session;
  setLanguage(Language::English);
  dataState.saveMode = true;
  dataState.saveSlot = 0;
  fillSide(1, 380, 217);
  dataState.modified = true;
  rosterState.currentPage = 21;
  rosterState.cursorRow = 13;
  const WhereAmI where = whereAmI();
  setLanguage(Language::Japanese);
  EXPECT_EQ(where.title, "rosteredit - savedata.q8 slot 0 side 1 *");
  EXPECT_EQ(where.statusRow, "savedata.q8 slot 0 side 1  entry 217/217  * unsaved");
  EXPECT_EQ(where.highlightRow, 15);
}

}  // namespace
