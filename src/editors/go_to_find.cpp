// The g, / and n keys: an entry by number, a name by its text.
#include "editors/go_to_find.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/kana.h"
#include "console/line_input.h"
#include "console/utf8.h"
#include "data/data_state.h"
#include "editors/editor_support.h"
#include "editors/editor_texts.h"
#include "page/message_line.h"
#include "page/paint.h"
#include "page/roster_state.h"
#include "page/screen_regions.h"

namespace {

// Room for any entry number, hexadecimal or signed, and blanks around it.
constexpr std::size_t kGoToLineBytes = 16;

void placeCursor() { moveCursor(1, rosterState.cursorRow); }

// A copy's result may still stand on the message line: the line is blanked
// up to the page indicator first.
void writeOnBlankLine(const std::string& text) {
  clearMessageLine();
  writeText(text);
}

// The paint draws no asterisks; the marks of the page shown get theirs back.
void paintWithMarks() {
  paintPage(rosterState.currentSide, false);
  for (int entry = 1; entry <= kEntriesPerPage; ++entry) {
    if (!rosterState.marks[entry]) continue;
    moveCursor(1, 2 * entry - 1);
    writeChar('*');
  }
  placeCursor();
}

void showRecord(int record) {
  const int side = rosterState.currentSide;
  const int page = (record - 1) / kEntriesPerPage;
  // Records copied onto the side may lie past the count taken at start-up.
  if (page >= dataState.pageCount[side]) dataState.pageCount[side] = computePageCount(side);
  if (page != rosterState.currentPage) {
    rosterState.currentPage = page;
    for (bool& mark : rosterState.marks) mark = false;
  }
  rosterState.cursorRow = 2 * ((record - 1) % kEntriesPerPage) + 1;
  paintWithMarks();
}

// The prompts' RETURN scrolls the list window, so the page is painted
// again before the message.
void refuse(const std::string& message) {
  paintWithMarks();
  toMessageLine();
  writeText(message);
  placeCursor();
}

// A name field as text: its trailing 0 bytes dropped, the others blanks.
std::string nameText(const std::uint8_t* bytes, int size) {
  std::string text(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  const std::size_t end = text.find_last_not_of('\0');
  text.resize(end == std::string::npos ? 0 : end + 1);
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

bool nameHolds(const CharacterRecord& record, const std::string& text) {
  return kanaTextContains(nameText(record.nameKanji, kNameKanjiSize), text) ||
         kanaTextContains(nameText(record.nameKana, kNameKanaSize), text);
}

// Shows the next entry in use after the cursor whose name holds the text
// searched for; the cursor's own entry comes last, and when it is the only
// one the message line says so, since the cursor then does not move.
void findFromCursor() {
  const int side = rosterState.currentSide;
  const int inUse = entriesInUse(side);
  const int from = cursorRecord();
  const EditorTexts& texts = editorTexts();
  for (int step = 1; step <= inUse; ++step) {
    const int record = (from - 1 + step) % inUse + 1;
    if (!nameHolds(dataState.records[record][side], rosterState.findText)) continue;
    if (record == from)
      refuse(texts.openQuote + rosterState.findText + texts.onlyMatchAfter);
    else
      showRecord(record);
    return;
  }
  refuse(texts.openQuote + rosterState.findText + texts.notFoundAfter);
}

}  // namespace

std::uint8_t goToEntry() {
  const EditorTexts& texts = editorTexts();
  writeOnBlankLine(texts.goToPrompt);
  // One line, one number: ESC, or RETURN on a line with nothing on it,
  // leaves the prompt, as at the find prompt, and nothing typed waits for a
  // later prompt.
  const auto line = readTextLine("", kGoToLineBytes, LineEscape::EraseThenCancel);
  const std::size_t start = line ? line->bytes.find_first_not_of(' ') : std::string::npos;
  if (start == std::string::npos) {
    paintWithMarks();
    return 'g';
  }
  const std::string_view typed = std::string_view(line->bytes).substr(start);
  const std::optional<std::int32_t> number =
      parseNumberWord(typed.substr(0, typed.find_last_not_of(' ') + 1));
  const int inUse = entriesInUse(rosterState.currentSide);
  if (inUse == 0)
    refuse(texts.noEntries);
  else if (!number || *number < 1 || *number > inUse)
    refuse(texts.goToRangeBefore + std::to_string(inUse) + texts.goToRangeAfter);
  else
    showRecord(*number);
  return 'g';
}

std::uint8_t findName() {
  writeOnBlankLine(editorTexts().findPrompt);
  const auto text = readTextLine("", kTypedNameBytes, LineEscape::EraseThenCancel);
  if (!text || text->bytes.empty()) {
    paintWithMarks();
  } else if (text->untypable != 0) {
    const EditorTexts& texts = editorTexts();
    refuse(texts.openQuote + codePointName(text->untypable) + texts.noShiftJisForm);
  } else {
    rosterState.findText = text->bytes;
    findFromCursor();
  }
  return '/';
}

std::uint8_t findNext() {
  if (rosterState.findText.empty()) {
    writeOnBlankLine(editorTexts().nothingToFindAgain);
    placeCursor();
  } else {
    findFromCursor();
  }
  return 'n';
}
