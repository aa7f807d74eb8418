// The editor tests' fixture.
#include "editor_session.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/sjis.h"
#include "data/data_state.h"
#include "editors/editors.h"
#include "page/paint.h"
#include "page/roster_state.h"

void MessageCapture::sleepMs(int milliseconds) {
  heldMessages.push_back(consoleScreen().rowBytes(kMessageScreenRow));
  MemoryBackend::sleepMs(milliseconds);
}

EditorSession::EditorSession(int inUse, int recordCount) {
  startConsole(keys);
  fillSide(1, recordCount, inUse);
  setWindow(1, 3, kScreenColumns, 23);
  paintPage(1, true);
  rosterState.cursorRow = 2 * kCursorRecord - 1;
}

std::uint8_t EditorSession::runMenu(std::string_view typed) {
  keys.type(typed);
  return editMenu();
}

void EditorSession::runMenuUntilItWaits(std::string_view typed) {
  keys.type(typed);
  EXPECT_THROW(editMenu(), KeyScriptExhausted) << "the menu did not wait after " << typed;
}

CharacterRecord& EditorSession::underCursor() { return dataState.records[kCursorRecord][1]; }

std::string EditorSession::sideBytes() const {
  std::string bytes;
  for (int i = 1; i <= dataState.recordCount; ++i) {
    std::uint8_t a[kSectionAPartSize];
    std::uint8_t b[kSectionBPartSize];
    encodeSectionA(dataState.records[i][1], a);
    encodeSectionB(dataState.records[i][1], b);
    bytes.append(reinterpret_cast<const char*>(a), sizeof a);
    bytes.append(reinterpret_cast<const char*>(b), sizeof b);
  }
  return bytes;
}

std::string sjis(std::string_view utf8) { return toSjis(utf8); }

std::string rowOf(std::string_view sjisText, int column) {
  std::string row(kScreenColumns, ' ');
  row.replace(static_cast<std::size_t>(column - 1), sjisText.size(), sjisText);
  return row;
}
