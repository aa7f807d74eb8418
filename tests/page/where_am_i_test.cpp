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
#include "storage/stored_file.h"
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
      dataState.storedFiles[1] = plainStoredFile("savedata.q8");
    } else {
      fillSide(1, 100, 25);
      fillSide(2, 100, 4);
      dataState.hasSecondFile = true;
      dataState.storedFiles[1] = plainStoredFile("kvdata.q8");
      dataState.storedFiles[2] = plainStoredFile("b.q8");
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

StoredFile inImage(const std::string& image, const std::string& path) {
  ImageFile file;
  file.image = image;
  file.path = path;
  return StoredFile{image, file, {}, 0};
}

// The file as the messages name it, the plain one as it was found; a long
// name loses its front, from a "/" where one falls, so that both fit in 80
// columns (two for every character beyond ASCII) with room for the longest
// entry numbers and the unsaved mark; a file's path inside its image stays.
TEST(WhereAmI, NamesTheFileAsTheMessagesDoWithinEightyColumns) {
  const struct {
    const char* what;
    StoredFile file;
    bool saveMode;
    const char* title;
    const char* statusRow;
  } cases[] = {
      {"found in upper case", plainStoredFile("KVDATA.Q8"), false, "rosteredit - KVDATA.Q8 側1 *",
       "KVDATA.Q8 側1  No.1/25  *未セーブ"},
      {"in an image", inImage("game.hdi", "GAME/KVDATA.Q8"), false,
       "rosteredit - game.hdi:GAME/KVDATA.Q8 側1 *",
       "game.hdi:GAME/KVDATA.Q8 側1  No.1/25  *未セーブ"},
      // 76 columns: cut to 48 in the title, to 40 in the status row, where
      // no "/" is left in front of the path inside.
      {"a long image path",
       inImage("/home/someone/emulators/np21w/hdd/kouryuuki-2024-backup.hdi", "GAME/SAVEDATA.Q8"),
       true, "rosteredit - .../hdd/kouryuuki-2024-backup.hdi:GAME/SAVEDATA.Q8 スロット3 側1 *",
       "...uryuuki-2024-backup.hdi:GAME/SAVEDATA.Q8 スロット3 側1  No.1/25  *未セーブ"},
      // 61 columns: whole in the title's 61, cut to 50 in the status row.
      {"a long plain path",
       plainStoredFile("/mnt/data/games/pc98/三國志英傑伝のデータ置き場です/kvdata.q8"), false,
       "rosteredit - /mnt/data/games/pc98/三國志英傑伝のデータ置き場です/kvdata.q8 側1 *",
       ".../pc98/三國志英傑伝のデータ置き場です/kvdata.q8 側1  No.1/25  *未セーブ"},
  };
  for (const auto& c : cases) {
    ScriptedSession session;
    dataState.saveMode = c.saveMode;
    dataState.saveSlot = 3;
    fillSide(1, c.saveMode ? 380 : 100, 25);
    dataState.storedFiles[1] = c.file;
    dataState.modified = true;
    const WhereAmI where = whereAmI();
    EXPECT_EQ(where.title, c.title) << c.what;
    EXPECT_EQ(where.statusRow, c.statusRow) << c.what;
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
  dataState.storedFiles[1] = plainStoredFile("savedata.q8");
  rosterState.currentPage = 21;
  rosterState.cursorRow = 13;
  const WhereAmI where = whereAmI();
  setLanguage(Language::Japanese);
  EXPECT_EQ(where.title, "rosteredit - savedata.q8 slot 0 side 1 *");
  EXPECT_EQ(where.statusRow, "savedata.q8 slot 0 side 1  entry 217/217  * unsaved");
  EXPECT_EQ(where.highlightRow, 15);
}

}  // namespace
