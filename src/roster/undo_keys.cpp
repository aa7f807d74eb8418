// Undo and redo in the roster: the change comes back, its page is shown and
// the message line names it.
#include "roster/undo_keys.h"

#include <algorithm>

#include "console/console.h"
#include "data/data_state.h"
#include "page/message_line.h"
#include "page/paint.h"
#include "page/roster_state.h"
#include "page/roster_texts.h"
#include "page/screen_regions.h"

namespace {

void placeCursor() { moveCursor(1, rosterState.cursorRow); }

void sayChange(const ChangePlace* place, const std::string& done, const std::string& none) {
  if (place == nullptr) {
    clearMessageLine();
    writeText(none);
    placeCursor();
    return;
  }
  const RosterTexts& texts = rosterTexts();
  showChange(*place, done + place->label + texts.changeNumber +
                         formatDecimal(static_cast<std::uint16_t>(place->record), 0) +
                         texts.changeEnd);
}

}  // namespace

void showChange(const ChangePlace& place, const std::string& message) {
  const int side = place.side;
  const int lastInUse = std::max(1, dataState.firstEmpty[side] - 1);
  const int record = std::clamp(place.record, 1, lastInUse);
  int page = (record - 1) / kEntriesPerPage;
  int entry = (record - 1) % kEntriesPerPage + 1;
  const int lastPage = std::max(1, static_cast<int>(dataState.pageCount[side])) - 1;
  if (page > lastPage) {
    page = lastPage;
    entry = kEntriesPerPage;
  }
  // As the page keys and the side switch do, another page forgets the marks.
  if (side != rosterState.currentSide || page != rosterState.currentPage) clearMarks();
  rosterState.currentSide = side;
  rosterState.currentPage = page;
  setCursorEntry(entry);
  paintPage(side, false);
  toMessageLine();
  writeText(message);
  placeCursor();
}

void undoKey() {
  const RosterTexts& texts = rosterTexts();
  sayChange(undoChange(), texts.undone, texts.nothingToUndo);
}

void redoKey() {
  const RosterTexts& texts = rosterTexts();
  sayChange(redoChange(), texts.redone, texts.nothingToRedo);
}
