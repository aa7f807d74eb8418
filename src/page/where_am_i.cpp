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

int digitsOf(int number) { return static_cast<int>(std::to_string(number).size()); }

// The parts of the title and the status row that do not follow the cursor
// or the modified flag: the side's file within its room, the slot and the
// side. The roster asks for them after every key and they change only with
// the side shown, its file or the language, so they are made again only then.
struct NameParts {
  std::string after;  // " スロット3 側1", " slot 3 side 1": after the file's name
  std::string titleName;
  std::string statusName;
};

// What NameParts are made from.
struct NameInputs {
  const RosterTexts* texts;  // the language's texts, which never move
  int side;
  bool saveMode;
  int saveSlot;
  int recordCount;
  std::string fileName;  // as the messages name it, whole
  std::size_t inside;    // the bytes of its path inside an image, and the "/" before them
  bool operator==(const NameInputs&) const = default;
};

NameInputs nameInputs(int side) {
  const StoredFile& file = dataState.storedFiles[static_cast<std::size_t>(side)];
  return {&rosterTexts(),
          side,
          dataState.saveMode,
          dataState.saveSlot,
          dataState.recordCount,
          storedFileName(file),
          file.inImage ? file.inImage->path.size() + 1 : 0};
}

constexpr char kMark[] = " *";

NameParts namePartsOf(const NameInputs& in) {
  const RosterTexts& texts = *in.texts;
  NameParts parts;
  if (in.saveMode) parts.after += " " + texts.slotLabel + std::to_string(in.saveSlot);
  parts.after += " " + texts.sideLabel + std::to_string(in.side);
  // The name gets what the rest leaves of 80 columns at its longest, so
  // that it does not change while the cursor moves or "*" comes and goes.
  const int numberColumns = 2 * digitsOf(in.recordCount) + 1;
  const int titleRoom = kScreenColumns - columnsOf(kTitleStart + parts.after + kMark);
  const int statusRoom =
      kScreenColumns - columnsOf(parts.after + "  " + texts.entryLabel + "  " + texts.unsavedNote) -
      numberColumns;
  parts.titleName = keepEnd(in.fileName, titleRoom, in.inside);
  parts.statusName = keepEnd(in.fileName, statusRoom, in.inside);
  return parts;
}

const NameParts& nameParts(int side) {
  static NameInputs madeFrom{};
  static NameParts parts;
  NameInputs now = nameInputs(side);
  if (madeFrom.texts == nullptr || !(now == madeFrom)) {
    parts = namePartsOf(now);
    madeFrom = std::move(now);
  }
  return parts;
}

}  // namespace

WhereAmI whereAmI() {
  const RosterTexts& texts = rosterTexts();
  const int side = rosterState.currentSide;
  const bool unsaved = dataState.modified;
  const NameParts& parts = nameParts(side);

  WhereAmI where;
  where.highlightRow = kListWindowTop + rosterState.cursorRow - 1;
  where.title = kTitleStart + parts.titleName + parts.after + (unsaved ? kMark : "");
  where.statusRow = parts.statusName + parts.after + "  " + texts.entryLabel +
                    std::to_string(cursorRecord()) + "/" + std::to_string(entriesInUse(side)) +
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
