// The where-am-I facts and their place beside the grid.
#include "page/where_am_i.h"

#include <string_view>

#include "console/console.h"
#include "console/utf8.h"
#include "data/data_state.h"
#include "page/roster_state.h"
#include "page/roster_texts.h"
#include "page/screen_regions.h"
#include "storage/stored_file.h"

namespace {

constexpr char kTitleStart[] = "rosteredit - ";
constexpr char kCutMark[] = "...";

// The columns a terminal gives the text at most: one for ASCII and
// half-width katakana, two for anything else (wide, or ambiguous on a
// terminal that draws those wide).
int columnsOf(std::string_view utf8) {
  int columns = 0;
  for (const char32_t character : decodeUtf8(utf8, U'?'))
    columns += character < 0x80 || (character >= 0xFF61 && character <= 0xFF9F) ? 1 : 2;
  return columns;
}

// The text within columns: whole when it fits, else its end after "...",
// from a "/" when one stands in that end before its last keptBytes bytes,
// so that a path loses whole directories from its front and those bytes (a
// file's path inside its image) stay.
std::string keepEnd(const std::string& text, int columns, std::size_t keptBytes) {
  if (columnsOf(text) <= columns) return text;
  const int room = columns - columnsOf(kCutMark);
  int used = 0;
  std::size_t start = text.size();
  while (start > 0) {
    // Back one whole UTF-8 sequence: a continuation byte never starts one.
    std::size_t before = start - 1;
    while (before > 0 && (static_cast<unsigned char>(text[before]) & 0xC0) == 0x80) --before;
    used += columnsOf(std::string_view(text).substr(before, start - before));
    if (used > room) break;
    start = before;
  }
  const std::size_t slash = text.find('/', start);
  if (slash != std::string::npos && slash > start && slash + keptBytes < text.size()) start = slash;
  return kCutMark + text.substr(start);
}

// The side's file as the messages name it ("KVDATA.Q8" as found,
// "game.hdi:GAME/KVDATA.Q8"), within columns.
std::string fileName(int side, int columns) {
  const StoredFile& file = dataState.storedFiles[static_cast<std::size_t>(side)];
  const std::size_t inside = file.inImage ? file.inImage->path.size() + 1 : 0;
  return keepEnd(storedFileName(file), columns, inside);
}

int digitsOf(int number) { return static_cast<int>(std::to_string(number).size()); }

}  // namespace

WhereAmI whereAmI() {
  const RosterTexts& texts = rosterTexts();
  const int side = rosterState.currentSide;
  const bool unsaved = dataState.modified;
  // " スロット3 側1", " slot 3 side 1": after the file's name.
  std::string after;
  if (dataState.saveMode) after += " " + texts.slotLabel + std::to_string(dataState.saveSlot);
  after += " " + texts.sideLabel + std::to_string(side);
  const std::string mark = " *";
  const std::string unsavedNote = "  " + texts.unsavedNote;
  // The name gets what the rest leaves of 80 columns at its longest, so
  // that it does not change while the cursor moves or "*" comes and goes.
  const int numberColumns = 2 * digitsOf(dataState.recordCount) + 1;
  const std::string entry = "  " + texts.entryLabel;
  const int titleRoom = kScreenColumns - columnsOf(kTitleStart + after + mark);
  const int statusRoom = kScreenColumns - columnsOf(after + entry + unsavedNote) - numberColumns;

  WhereAmI where;
  where.highlightRow = kListWindowTop + rosterState.cursorRow - 1;
  where.title = kTitleStart + fileName(side, titleRoom) + after + (unsaved ? mark : "");
  where.statusRow = fileName(side, statusRoom) + after + entry + std::to_string(cursorRecord()) +
                    "/" + std::to_string(entriesInUse(side)) + (unsaved ? unsavedNote : "");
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
