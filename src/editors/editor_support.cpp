// The steps shared by the field editors.
#include "editors/editor_support.h"

#include "console/console.h"
#include "data/data_state.h"
#include "page/paint.h"
#include "page/roster_state.h"
#include "page/screen_regions.h"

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
