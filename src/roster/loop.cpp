// The roster's main loop: the screen layout, the cursor, paging, marks, the
// side switch, the keys that open the copy, delete, edit and save, undo and
// redo, and the offer to save when it is left.
#include "roster/loop.h"

#include <cstdint>

#include "console/console.h"
#include "console/keys.h"
#include "data/data_state.h"
#include "data/recovery.h"
#include "data/undo_history.h"
#include "editors/go_to_find.h"
#include "editors/menu.h"
#include "page/message_line.h"
#include "page/paint.h"
#include "page/roster_state.h"
#include "page/roster_texts.h"
#include "page/save_prompt.h"
#include "page/screen_regions.h"
#include "page/where_am_i.h"
#include "roster/copy_delete.h"
#include "roster/help_screen.h"
#include "roster/recovery_offer.h"
#include "roster/undo_keys.h"

namespace {

constexpr int kHelpScreenRow = 24;

void placeCursor() { moveCursor(1, rosterState.cursorRow); }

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

// Each change is one undo step, recorded here for every kind of change:
// whatever an item of the menu, a copy or a delete changed in the table.
std::uint8_t edit() {
  const TableSnapshot before = snapshotTable();
  const MenuOutcome outcome = editMenu();
  if (outcome.item != nullptr) recordChange(before, *outcome.item);
  paintPage(rosterState.currentSide, false);
  // The item menu's ESC closes the menu alone, not the roster behind it.
  return outcome.key == kKeyEsc ? 0 : outcome.key;
}

std::uint8_t copyKey() {
  const TableSnapshot before = snapshotTable();
  const std::uint8_t answer = confirmCopy();
  recordChange(before, rosterTexts().copyLabel);
  return answer;
}

std::uint8_t deleteKey() {
  const TableSnapshot before = snapshotTable();
  const std::uint8_t answer = confirmDelete();
  recordChange(before, rosterTexts().deleteLabel);
  return answer;
}

std::uint8_t save() {
  clearMessageLine();
  const std::uint8_t answer = savePrompt();
  placeCursor();
  return answer;
}

// A key either acts, and stays the last key, or asks on the message line,
// and its answer becomes the last key: so an ESC answer ends the roster too.
struct KeyAction {
  std::uint8_t key;
  void (*act)();
  std::uint8_t (*ask)();
};

// Keys act by their byte alone, typed or the code byte of a key without a
// character: ":", "=", "6" and "7" typed move like the arrows and ROLL
// UP/DOWN, and f2 to f4, whose codes are "c", "d" and "e", copy, delete, edit.
constexpr KeyAction kKeyTable[] = {
    {kKeyDown, cursorDown, nullptr},
    {kKeyUp, cursorUp, nullptr},
    {kKeyRollUp, previousPage, nullptr},
    {kKeyRollDown, nextPage, nullptr},
    {kKeySpace, mark, nullptr},
    {kKeyTab, switchSide, nullptr},
    {kKeyReturn, switchSide, nullptr},
    {'C', nullptr, copyKey},
    {'c', nullptr, copyKey},
    {'D', nullptr, deleteKey},
    {'d', nullptr, deleteKey},
    {'E', nullptr, edit},
    {'e', nullptr, edit},
    {'S', nullptr, save},
    {'s', nullptr, save},
    {'g', nullptr, goToEntry},
    {'/', nullptr, findName},
    {'n', nullptr, findNext},
    // "?" typed and the HELP key (End) both give 3F.
    {kKeyHelp, nullptr, showHelpScreen},
    {'U', undoKey, nullptr},
    {'u', undoKey, nullptr},
    {'R', redoKey, nullptr},
    {'r', redoKey, nullptr},
};

// The last key after key: its answer when it asked, otherwise key itself (a
// byte that the table does not list does nothing).
std::uint8_t actOn(std::uint8_t key) {
  for (const KeyAction& entry : kKeyTable) {
    if (entry.key != key) continue;
    if (entry.ask != nullptr) return entry.ask();
    entry.act();
  }
  return key;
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
  writeText(texts.helpKey);
  setWindow(1, kListWindowTop, kScreenColumns, kListWindowBottom);
  paintPage(rosterState.currentSide, true);
}

LeaveAnswer offerToSave() {
  clearMessageLine();
  writeText(rosterTexts().dataChanged);
  return leaveSavePrompt();
}

// Acts on keys until ESC is the last key and no other key waits.
void handleKeys() {
  for (;;) {
    if (keyAvailable()) {
      rosterState.lastKey = readKey();
      if (rosterState.lastKey == kNoCharacterKey) rosterState.lastKey = readKey();
      rosterState.lastKey = actOn(rosterState.lastKey);
      showWhereAmI();
    } else if (rosterState.lastKey == kKeyEsc) {
      return;
    } else {
      // Blocks instead of polling again: the same keys, no busy wait.
      waitForKey();
    }
  }
}

}  // namespace

void rosterLoop() {
  rosterState.currentPage = 0;
  rosterState.cursorRow = 1;
  rosterState.lastKey = 0;
  clearMarks();
  setUpScreen();
  offerRecovery();
  showWhereAmI();
  for (;;) {
    handleKeys();
    if (!dataState.modified) break;
    const LeaveAnswer answer = offerToSave();
    rosterState.lastKey = answer.key;
    if (answer.leave) break;
    // Back in the roster: the answer that stayed must not end it at once.
    rosterState.lastKey = 0;
    placeCursor();
    showWhereAmI();
  }
  // Whatever the recovery file held is saved, given up, or undone now.
  discardRecovery();
  clearWhereAmI();
}
