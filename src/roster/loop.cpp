// The roster's main loop: the screen layout, the cursor, paging, marks, the
// side switch, and the keys that open the copy, delete, edit and save.
#include <cstdint>

#include "console/console.h"
#include "console/keys.h"
#include "data/data_state.h"
#include "editors/editors.h"
#include "page/paint.h"
#include "page/roster_state.h"
#include "page/roster_texts.h"
#include "page/save_prompt.h"
#include "page/screen_regions.h"
#include "roster/roster.h"

namespace {

constexpr int kHelpScreenRow = 24;

void placeCursor() { moveCursor(1, rosterState.cursorRow); }

void clearMarks() {
  for (bool& mark : rosterState.marks) mark = false;
}

void setCursorEntry(int entry) { rosterState.cursorRow = 2 * entry - 1; }

// A blank entry: the first empty record of the side shown, or one after it.
bool isBlankEntry(int entry) {
  const int firstEmpty = dataState.firstEmpty[rosterState.currentSide];
  return firstEmpty != 0 && rosterState.currentPage * kEntriesPerPage + entry >= firstEmpty;
}

void cursorDown() {
  const int entry = cursorEntry();
  const int next = entry + 1;
  const bool wraps = entry == kEntriesPerPage || rosterState.currentPage * kEntriesPerPage + next ==
                                                     dataState.firstEmpty[rosterState.currentSide];
  setCursorEntry(wraps ? 1 : next);
  placeCursor();
}

void cursorUp() {
  int entry = cursorEntry() == 1 ? kEntriesPerPage : cursorEntry() - 1;
  while (entry != 1 && isBlankEntry(entry)) --entry;
  setCursorEntry(entry);
  placeCursor();
}

void previousPage() {
  if (rosterState.currentPage > 0) {
    --rosterState.currentPage;
    paintPage(rosterState.currentSide, true);
  }
  clearMarks();
  placeCursor();
}

void nextPage() {
  if (rosterState.currentPage + 1 < dataState.pageCount[rosterState.currentSide]) {
    ++rosterState.currentPage;
    paintPage(rosterState.currentSide, true);
  }
  clearMarks();
  placeCursor();
}

// The asterisk covers the first column of the record number.
void mark() {
  bool& marked = rosterState.marks[cursorEntry()];
  marked = !marked;
  writeChar(marked ? '*' : ' ');
  cursorDown();
}

void switchSide() {
  if (!dataState.hasSecondFile) return;
  rosterState.currentSide = otherSide();
  rosterState.currentPage = 0;
  clearMarks();
  paintPage(rosterState.currentSide, true);
}

void edit() {
  editMenu();
  paintPage(rosterState.currentSide, false);
}

void save() {
  moveCursor(1, kMessageLine);
  rosterState.lastKey = savePrompt();
  placeCursor();
}

struct KeyAction {
  std::uint8_t key;
  void (*action)();
};

// Keys act by their byte alone, typed or the code byte of a key without a
// character: ":", "=", "6" and "7" typed move like the arrows and ROLL
// UP/DOWN, and f2 to f4, whose codes are "c", "d" and "e", copy, delete, edit.
constexpr KeyAction kKeyTable[] = {
    {kKeyDown, cursorDown},
    {kKeyUp, cursorUp},
    {kKeyRollUp, previousPage},
    {kKeyRollDown, nextPage},
    {kKeySpace, mark},
    {kKeyTab, switchSide},
    {kKeyReturn, switchSide},
    {'C', confirmCopy},
    {'c', confirmCopy},
    {'D', confirmDelete},
    {'d', confirmDelete},
    {'E', edit},
    {'e', edit},
    {'S', save},
    {'s', save},
};

void actOn(std::uint8_t key) {
  for (const KeyAction& entry : kKeyTable)
    if (entry.key == key) entry.action();
}

void setUpScreen() {
  const RosterTexts& texts = rosterTexts();
  moveCursor(1, 1);
  writeText(texts.header);
  newLine();
  writeText(texts.rule);
  newLine();
  moveCursor(1, kHelpScreenRow);
  writeText(texts.help);
  setWindow(1, kListWindowTop, kScreenColumns, kListWindowBottom);
  paintPage(rosterState.currentSide, true);
}

void offerToSave() {
  moveCursor(1, kMessageLine);
  writeText(rosterTexts().dataChanged);
  rosterState.lastKey = savePrompt();
}

}  // namespace

void rosterLoop() {
  rosterState.currentPage = 0;
  rosterState.cursorRow = 1;
  rosterState.lastKey = 0;
  clearMarks();
  setUpScreen();
  for (;;) {
    if (keyAvailable()) {
      rosterState.lastKey = readKey();
      if (rosterState.lastKey == kNoCharacterKey) rosterState.lastKey = readKey();
      actOn(rosterState.lastKey);
    } else if (rosterState.lastKey == kKeyEsc) {
      break;
    } else {
      // Blocks instead of polling again: the same keys, no busy wait.
      waitForKey();
    }
  }
  if (dataState.modified) offerToSave();
}
