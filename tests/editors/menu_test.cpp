// The item menu: its two pages, keys without an item, ESC, and the menu
// ending after one item whatever the item did.
#include <gtest/gtest.h>

#include "console/memory_backend.h"
#include "data/data_state.h"
#include "editor_session.h"
#include "editors/editor_texts.h"
#include "page/roster_state.h"
#include "roster/loop.h"
#include "support/keys.h"

namespace {

// What the message line shows while the menu waits for its next key.
TEST(EditMenu, PageShownAfterKeys) {
  const struct {
    std::string keys;
    int page;  // 0: page one
  } cases[] = {
      {"", 0},    {"0", 1}, {"00", 0},
      {"000", 1}, {"9", 0}, {"08", 1},
      {"09", 1},  {"x", 0}, {keyBytes(kKeyReturn), 0},
  };
  for (const auto& c : cases) {
    EditorSession editor;
    const std::string before = editor.sideBytes();
    editor.runMenuUntilItWaits(c.keys);
    EXPECT_EQ(editor.rowBytes(kMessageScreenRow), rowOf(editorTexts().menuPages[c.page]))
        << "after \"" << c.keys << "\"";
    EXPECT_EQ(editor.sideBytes(), before) << c.keys;
    EXPECT_FALSE(dataState.modified) << c.keys;
  }
}

TEST(EditMenu, OpensOnPageOneAfterLeavingOnPageTwo) {
  EditorSession editor;
  editor.runMenu(keyBytes('0', kKeyEsc));
  editor.runMenuUntilItWaits("");
  EXPECT_EQ(editor.rowBytes(kMessageScreenRow), rowOf(editorTexts().menuPages[0]));
}

TEST(EditMenu, LeavingWithEscChangesNothingAndEndsWithTheEsc) {
  for (const std::string& keys :
       {keyBytes(kKeyEsc), keyBytes('0', kKeyEsc), keyBytes("9x", kKeyEsc)}) {
    EditorSession editor;
    const std::string before = editor.sideBytes();
    EXPECT_EQ(editor.runMenu(keys), kKeyEsc) << keys;
    EXPECT_EQ(editor.sideBytes(), before) << keys;
    EXPECT_FALSE(dataState.modified) << keys;
    EXPECT_EQ(editor.keys.keysLeft(), 0u) << keys;
  }
}

// An ESC that closed the menu must not end the main loop: it goes on
// waiting for a key, which the exhausted script shows, with 0 as its last key.
TEST(EditMenu, EscInTheMenuDoesNotEndTheMainLoop) {
  ScriptedSession session;
  fillSide(1, 100, 5);
  session.keys.type(keyBytes('E', kKeyEsc));
  EXPECT_THROW(rosterLoop(), KeyScriptExhausted);
  EXPECT_EQ(rosterState.lastKey, 0);
}

// Each item ends the menu after it ran, also when it changed nothing: the
// key after it is left for the main loop, and the menu ends with the digit.
TEST(EditMenu, EndsAfterOneItem) {
  const struct {
    std::string keys;  // open the item and leave it without a change
    std::uint8_t digit;
  } cases[] = {
      {"1x", '1'},
      {keyBytes("2-1", kKeyReturn), '2'},
      {keyBytes("385", kKeyReturn), '3'},
      {keyBytes("420000", kKeyReturn), '4'},
      {keyBytes("5256", kKeyReturn), '5'},
      {keyBytes("6256", kKeyReturn), '6'},
      {keyBytes("7256", kKeyReturn), '7'},
      {keyBytes("8256", kKeyReturn), '8'},
      {keyBytes("01-1", kKeyReturn), '1'},
      {keyBytes("02221", kKeyReturn), '2'},
      {keyBytes("0310000", kKeyReturn), '3'},
      {keyBytes("0416", kKeyReturn), '4'},
      {keyBytes("05", kKeyEsc), '5'},
      {keyBytes("06", kKeyEsc), '6'},
  };
  for (const auto& c : cases) {
    EditorSession editor;
    const std::string before = editor.sideBytes();
    EXPECT_EQ(editor.runMenu(keyBytes(c.keys, 'Z')), c.digit) << c.keys;
    EXPECT_EQ(editor.keys.keysLeft(), 1u) << c.keys;
    EXPECT_EQ(editor.sideBytes(), before) << c.keys;
    EXPECT_FALSE(dataState.modified) << c.keys;
  }
}

// ESC on an empty number line leaves the prompt of every item that reads a
// number, with nothing changed, and the menu ends as after the item, with
// its digit; ESC after text erases the text first. In the roster the E key
// then repaints and the loop goes on.
TEST(EditMenu, EscOnAnEmptyNumberLineLeavesEveryNumberItem) {
  const struct {
    std::string keys;  // the page and the item
    std::uint8_t digit;
  } items[] = {{"2", '2'}, {"3", '3'},  {"4", '4'},  {"5", '5'},  {"6", '6'}, {"7", '7'},
               {"8", '8'}, {"01", '1'}, {"02", '2'}, {"03", '3'}, {"04", '4'}};
  for (const auto& item : items) {
    for (const std::string& typed : {keyBytes(kKeyEsc), keyBytes("12", kKeyEsc, kKeyEsc)}) {
      EditorSession editor;
      const std::string before = editor.sideBytes();
      EXPECT_EQ(editor.runMenu(keyBytes(item.keys, typed, 'Z')), item.digit) << item.keys;
      EXPECT_EQ(editor.keys.keysLeft(), 1u) << item.keys;
      EXPECT_EQ(editor.sideBytes(), before) << item.keys;
      EXPECT_FALSE(dataState.modified) << item.keys;
      EXPECT_TRUE(editor.keys.pauses().empty()) << item.keys;
    }
  }
  ScriptedSession session;
  fillSide(1, 100, 5);
  session.keys.type(keyBytes("E5", kKeyEsc, kKeyDown));
  EXPECT_THROW(rosterLoop(), KeyScriptExhausted);
  EXPECT_EQ(cursorEntry(), 2);
}

// A key without a character arrives as 0 and a code byte; the menu reads
// one byte per key, so the code byte counts as the next key (ROLL UP is 0
// and "6", which on page one is 知力).
TEST(EditMenu, CodeByteOfAKeyWithoutCharacterCountsAsTheNextKey) {
  EditorSession editor;
  editor.runMenu(keyBytes(codeKey(kKeyRollUp), "77", kKeyReturn));
  EXPECT_EQ(editor.underCursor().intellect, 77);
}

}  // namespace
