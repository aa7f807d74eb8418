// The steps shared by the field editors.
#include "editors/editor_support.h"

#include "console/console.h"
#include "console/screen_regions.h"
#include "data/data_state.h"
#include "roster/page/paint.h"
#include "roster/page/roster_state.h"

namespace {

constexpr int kConfirmationMs = 1000;

void repaintPage() { paintPage(rosterState.currentSide, false); }

}  // namespace

CharacterRecord& recordUnderCursor() {
  return dataState.records[cursorRecord()][rosterState.currentSide];
}

void toMessageLine() { moveCursor(1, kMessageLine); }

void repaintToMessageLine() {
  repaintPage();
  toMessageLine();
}

void holdMessage() { pauseMs(kConfirmationMs); }

void confirmChange() {
  dataState.modified = true;
  holdMessage();
  repaintPage();
}
