// The steps shared by the field editors.
#include "editors/editor_support.h"

#include "data/data_state.h"
#include "page/message_line.h"
#include "page/paint.h"
#include "page/roster_state.h"

namespace {

// Ties the field editors to the table, page and message line, with one helper painting the side
// shown.
void repaintPage() { paintPage(rosterState.currentSide, false); }

}  // namespace

CharacterRecord& recordUnderCursor() {
  // A reference into the table, so assignments edit the record in place.
  return dataState.records[cursorRecord()][rosterState.currentSide];
}

void repaintToMessageLine() {
  repaintPage();
  toMessageLine();
}

void confirmChange() {
  dataState.modified = true;
  holdMessage();
  repaintPage();
}
