// The editor tests' fixture.
#include "editor_session.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "data/data_state.h"
#include "editors/menu.h"
#include "page/paint.h"
#include "page/roster_state.h"

EditorSession::EditorSession(int inUse, int recordCount) {
  startConsole(keys);
  fillSide(1, recordCount, inUse);
  setWindow(1, 3, kScreenColumns, 23);
  paintPage(1, true);
  // Each entry takes two rows, so record 3 starts at row 2 * 3 - 1 = 5.
  rosterState.cursorRow = 2 * kCursorRecord - 1;
}

std::uint8_t EditorSession::runMenu(std::string_view typed) {
  // Keys the menu leaves unread stay queued, where keysLeft() can count them.
  keys.type(typed);
  return editMenu().key;
}

void EditorSession::runMenuUntilItWaits(std::string_view typed) {
  keys.type(typed);
  // Running out of keys throws out of the menu, leaving the screen as last drawn; a menu that
  // returns instead fails the test.
  EXPECT_THROW(editMenu(), KeyScriptExhausted) << "the menu did not wait after " << typed;
}

CharacterRecord& EditorSession::underCursor() { return dataState.records[kCursorRecord][1]; }

std::string EditorSession::sideBytes() const {
  std::string bytes;
  // Records count from 1, and those past the ones in use are included, so a stray write there
  // shows too.
  for (int i = 1; i <= dataState.recordCount; ++i) bytes += recordBytes(dataState.records[i][1]);
  return bytes;
}
