// Painting one roster page: two lines per entry and the page indicator.
#include "page/paint.h"

#include <algorithm>

#include "console/console.h"
#include "data/column_texts.h"
#include "data/data_state.h"
#include "data/skill_names.h"
#include "page/painted_entries.h"
#include "page/roster_state.h"
#include "page/roster_texts.h"
#include "page/screen_regions.h"

namespace {

constexpr int kHighestShownFormation = 12;

// The text of a line around the names, built in one buffer that is kept
// from line to line, so that painting allocates nothing once a page has been
// painted; it goes to the screen in one piece.
std::string& clearedLine() {
  static std::string line;
  line.clear();
  return line;
}

// formatDecimal's text of value (as 16 bits) appended to line in one
// piece, its digits and blanks written in place.
void appendDecimal(std::string& line, int value, int width) {
  char text[5];  // 65535 at most
  const auto size = static_cast<std::size_t>(width);
  if (size > sizeof text) line.append(size - sizeof text, ' ');
  auto rest = static_cast<std::uint16_t>(value);
  std::size_t count = 0;
  do {
    text[sizeof text - ++count] = static_cast<char>('0' + rest % 10);
    rest = static_cast<std::uint16_t>(rest / 10);
  } while (rest != 0);
  while (count < std::min(size, sizeof text)) text[sizeof text - ++count] = ' ';
  const std::size_t shown = size == 0 ? count : std::min(size, sizeof text);
  line.append(text + sizeof text - shown, shown);
}

// Name bytes come from the file and go out as cells, so that no byte of a
// name moves the cursor; a 0 byte pads the name with a blank.
void writeName(const std::uint8_t* bytes, int size) {
  writeCells(
      std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)));
}

// The sign stands in the first column, apart from the digits.
void appendAge(std::string& line, std::uint8_t ageCode) {
  const bool negative = ageCode > kAgeBase;
  line += negative ? '-' : ' ';
  appendDecimal(line, negative ? ageCode - kAgeBase : kAgeBase - ageCode, 3);
}

// Every record whose face is the parent face, or " 無"; more than one match
// pushes the rest of the line to the right.
void appendParents(std::string& line, int side, const CharacterRecord& record) {
  const std::vector<int> matches = parentMatches(side, record);
  if (matches.empty()) line += rosterTexts().noParent;
  for (int match : matches) appendDecimal(line, match, 3);
}

void writeFirstLine(int recordNumber, int side) {
  const CharacterRecord& record = dataState.records[recordNumber][side];
  const RosterTexts& texts = rosterTexts();
  std::string& line = clearedLine();
  appendDecimal(line, recordNumber, 3);
  line += ' ';
  writeText(line);
  writeName(record.nameKanji, kNameKanjiSize);
  writeChar(' ');
  writeName(record.nameKana, kNameKanaSize);
  line = ' ';
  line += (record.sexCode & kFemaleBit) ? texts.female : texts.male;
  line += ' ';
  appendDecimal(line, record.compatibility, 3);
  appendAge(line, record.ageCode);
  line += ' ';
  appendDecimal(line, record.soldiers, 5);
  line += ' ';
  appendDecimal(line, record.fame, 5);
  for (std::uint8_t ability : {record.war, record.intellect, record.politics, record.charm}) {
    line += ' ';
    appendDecimal(line, ability, 3);
  }
  line += ' ';
  appendParents(line, side, record);
  line += ' ';
  appendDecimal(line, record.faceNo, 3);
  line += ',';
  appendDecimal(line, record.faceBank, 1);
  line += ' ';
  appendDecimal(line, record.acquisitionType, 2);
  writeText(line);
}

// Bit 0 (no formation) and bits 13 to 15 have no abbreviation on the page.
void appendFormations(std::string& line, std::uint16_t formations) {
  const std::string_view table = rosterTexts().formationAbbrevTable;
  bool any = false;
  for (int bit = kHighestShownFormation; bit >= 1; --bit) {
    if ((formations & (1u << bit)) == 0) continue;
    line += table.substr(2 * static_cast<std::size_t>(bit), 2);
    any = true;
  }
  if (!any) line += rosterTexts().noFormation;
}

void writeSecondLine(const CharacterRecord& record) {
  std::string& line = clearedLine();
  line.append(kSkillTextColumn - 1, ' ');
  for (int slot = 0; slot < kSkillSlots; ++slot) {
    if (slot > 0) line += ',';
    line += skillName(record.skills[slot]);
  }
  line += "  ";
  appendFormations(line, record.formations);
  writeText(line);
}

void writeEntries(int side) {
  for (int entry = 1; entry <= kEntriesPerPage; ++entry) {
    const int recordNumber = rosterState.currentPage * kEntriesPerPage + entry;
    writeFirstLine(recordNumber, side);
    newLine();
    writeSecondLine(dataState.records[recordNumber][side]);
    if (entry != kEntriesPerPage) newLine();
    // The entries from the first empty record on stay blank.
    if (recordNumber + 1 == dataState.firstEmpty[side]) break;
  }
}

}  // namespace

std::string formatDecimal(std::uint16_t value, int width) {
  std::string text;
  appendDecimal(text, value, width);
  return text;
}

void paintPage(int side, bool resetCursor) {
  if (resetCursor) rosterState.cursorRow = 1;
  clearWindow();
  if (!putBackPaintedEntries(side)) {
    writeEntries(side);
    keepPaintedEntries(side);
  }
  moveCursor(kPageIndicatorColumn, kMessageLine);
  writeNumber(rosterState.currentPage + 1);
  writeChar('/');
  writeNumber(dataState.pageCount[side]);
  moveCursor(1, rosterState.cursorRow);
}
