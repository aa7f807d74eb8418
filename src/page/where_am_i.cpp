// The where-am-I facts and their place beside the grid.
#include "page/where_am_i.h"

#include "console/console.h"
#include "data/data_state.h"
#include "data/file_names.h"
#include "page/roster_state.h"
#include "page/roster_texts.h"
#include "page/screen_regions.h"

namespace {

std::string sideFileName(int side) {
  return side == 1 ? mainDataFileName() : dataState.secondFileName;
}

// "kvdata.q8 側1", "savedata.q8 スロット3 側1".
std::string place() {
  const RosterTexts& texts = rosterTexts();
  const int side = rosterState.currentSide;
  std::string text = sideFileName(side);
  if (dataState.saveMode) text += " " + texts.slotLabel + std::to_string(dataState.saveSlot);
  text += " " + texts.sideLabel + std::to_string(side);
  return text;
}

}  // namespace

WhereAmI whereAmI() {
  const RosterTexts& texts = rosterTexts();
  const bool unsaved = dataState.modified;
  WhereAmI where;
  where.highlightRow = kListWindowTop + rosterState.cursorRow - 1;
  where.title = "rosteredit - " + place() + (unsaved ? " *" : "");
  where.statusRow = place() + "  " + texts.entryLabel + std::to_string(cursorRecord()) + "/" +
                    std::to_string(entriesInUse(rosterState.currentSide)) +
                    (unsaved ? "  " + texts.unsavedNote : "");
  return where;
}

void showWhereAmI() {
  const WhereAmI where = whereAmI();
  setHighlight(where.highlightRow, 1, kScreenColumns);
  setTerminalTitle(where.title);
  setStatusRow(where.statusRow);
}

void clearWhereAmI() {
  clearHighlight();
  setStatusRow("");
}
