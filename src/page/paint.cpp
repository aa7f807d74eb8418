// Painting one roster page: two lines per entry and the page indicator.
#include "page/paint.h"

#include "console/console.h"
#include "data/data_state.h"
#include "data/skill_names.h"
#include "page/roster_state.h"
#include "page/roster_texts.h"
#include "page/screen_regions.h"

namespace {

constexpr int kHighestShownFormation = 12;

void writeDecimal(int value, int width) {
  writeText(formatDecimal(static_cast<std::uint16_t>(value), width));
}

// Name bytes come from the file and go out as cells, so that no byte of a
// name moves the cursor; a 0 byte pads the name with a blank.
void writeName(const std::uint8_t* bytes, int size) {
  char shown[kNameKanaSize];
  static_assert(kNameKanaSize >= kNameKanjiSize);
  const auto length = static_cast<std::size_t>(size);
  for (std::size_t i = 0; i < length; ++i)
    shown[i] = bytes[i] == 0 ? ' ' : static_cast<char>(bytes[i]);
  writeCells(std::string_view(shown, length));
}

// The sign stands in the first column, apart from the digits.
void writeAge(std::uint8_t ageCode) {
  const bool negative = ageCode > kAgeBase;
  writeChar(negative ? '-' : ' ');
  writeDecimal(negative ? ageCode - kAgeBase : kAgeBase - ageCode, 3);
}

// Every record whose face is the parent face, or " 無"; more than one match
// pushes the rest of the line to the right.
void writeParents(int side, const CharacterRecord& record) {
  const std::vector<int> matches = parentMatches(side, record);
  if (matches.empty()) writeText(rosterTexts().noParent);
  for (int match : matches) writeDecimal(match, 3);
}

void writeFirstLine(int recordNumber, int side) {
  const CharacterRecord& record = dataState.records[recordNumber][side];
  const RosterTexts& texts = rosterTexts();
  writeDecimal(recordNumber, 3);
  writeChar(' ');
  writeName(record.nameKanji, kNameKanjiSize);
  writeChar(' ');
  writeName(record.nameKana, kNameKanaSize);
  writeChar(' ');
  writeText((record.sexCode & kFemaleBit) ? texts.female : texts.male);
  writeChar(' ');
  writeDecimal(record.compatibility, 3);
  writeAge(record.ageCode);
  writeChar(' ');
  writeDecimal(record.soldiers, 5);
  writeChar(' ');
  writeDecimal(record.fame, 5);
  for (std::uint8_t ability : {record.war, record.intellect, record.politics, record.charm}) {
    writeChar(' ');
    writeDecimal(ability, 3);
  }
  writeChar(' ');
  writeParents(side, record);
  writeChar(' ');
  writeDecimal(record.faceNo, 3);
  writeChar(',');
  writeDecimal(record.faceBank, 1);
  writeChar(' ');
  writeDecimal(record.acquisitionType, 2);
}

// Bit 0 (no formation) and bits 13 to 15 have no abbreviation on the page.
void writeFormations(std::uint16_t formations) {
  const std::string_view table = rosterTexts().formationAbbrevTable;
  bool any = false;
  for (int bit = kHighestShownFormation; bit >= 1; --bit) {
    if ((formations & (1u << bit)) == 0) continue;
    writeText(table.substr(2 * static_cast<std::size_t>(bit), 2));
    any = true;
  }
  if (!any) writeText(rosterTexts().noFormation);
}

void writeSecondLine(const CharacterRecord& record) {
  static const std::string indent(kSkillTextColumn - 1, ' ');
  writeText(indent);
  for (int slot = 0; slot < kSkillSlots; ++slot) {
    if (slot > 0) writeChar(',');
    writeText(skillName(record.skills[slot]));
  }
  writeText("  ");
  writeFormations(record.formations);
}

}  // namespace

std::string formatDecimal(std::uint16_t value, int width) {
  std::string digits = std::to_string(value);
  if (width == 0) return digits;
  const auto size = static_cast<std::size_t>(width);
  if (digits.size() >= size) return digits.substr(digits.size() - size);
  return std::string(size - digits.size(), ' ') + digits;
}

void paintPage(int side, bool resetCursor) {
  if (resetCursor) rosterState.cursorRow = 1;
  clearWindow();
  for (int entry = 1; entry <= kEntriesPerPage; ++entry) {
    const int recordNumber = rosterState.currentPage * kEntriesPerPage + entry;
    writeFirstLine(recordNumber, side);
    newLine();
    writeSecondLine(dataState.records[recordNumber][side]);
    if (entry != kEntriesPerPage) newLine();
    // The entries from the first empty record on stay blank.
    if (recordNumber + 1 == dataState.firstEmpty[side]) break;
  }
  moveCursor(kPageIndicatorColumn, kMessageLine);
  writeNumber(rosterState.currentPage + 1);
  writeChar('/');
  writeNumber(dataState.pageCount[side]);
  moveCursor(1, rosterState.cursorRow);
}
