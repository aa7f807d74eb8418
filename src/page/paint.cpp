// Painting one roster page: two lines per entry and the page indicator.
#include "page/paint.h"

#include "console/console.h"
#include "data/column_texts.h"
#include "data/data_state.h"
#include "data/skill_names.h"
#include "page/roster_state.h"
#include "page/roster_texts.h"
#include "page/screen_regions.h"

namespace {

constexpr int kHighestShownFormation = 12;

// Name bytes go out unchanged; a 0 byte pads the name with a blank.
void appendName(std::string& line, const std::uint8_t* bytes, int size) {
  for (int i = 0; i < size; ++i) line += bytes[i] == 0 ? ' ' : static_cast<char>(bytes[i]);
}

// The sign stands in the first column, apart from the digits.
std::string ageText(std::uint8_t ageCode) {
  if (ageCode <= kAgeBase)
    return " " + formatDecimal(static_cast<std::uint16_t>(kAgeBase - ageCode), 3);
  return "-" + formatDecimal(static_cast<std::uint16_t>(ageCode - kAgeBase), 3);
}

// Every record whose face is the parent face, or " 無"; more than one match
// pushes the rest of the line to the right.
std::string parentText(int side, const CharacterRecord& record) {
  const std::vector<int> matches = parentMatches(side, record);
  if (matches.empty()) return rosterTexts().noParent;
  std::string text;
  for (int match : matches) text += formatDecimal(static_cast<std::uint16_t>(match), 3);
  return text;
}

std::string firstLine(int recordNumber, int side) {
  const CharacterRecord& record = dataState.records[recordNumber][side];
  const RosterTexts& texts = rosterTexts();
  std::string line = formatDecimal(static_cast<std::uint16_t>(recordNumber), 3) + " ";
  appendName(line, record.nameKanji, kNameKanjiSize);
  line += ' ';
  appendName(line, record.nameKana, kNameKanaSize);
  line += ' ';
  line += (record.sexCode & kFemaleBit) ? texts.female : texts.male;
  line += ' ' + formatDecimal(record.compatibility, 3);
  line += ageText(record.ageCode);
  line += ' ' + formatDecimal(record.soldiers, 5);
  line += ' ' + formatDecimal(record.fame, 5);
  for (std::uint8_t ability : {record.war, record.intellect, record.politics, record.charm})
    line += ' ' + formatDecimal(ability, 3);
  line += ' ' + parentText(side, record);
  line += ' ' + formatDecimal(record.faceNo, 3) + ',' + formatDecimal(record.faceBank, 1);
  line += ' ' + formatDecimal(record.acquisitionType, 2);
  return line;
}

std::string skillText(const CharacterRecord& record) {
  std::string text;
  for (int slot = 0; slot < kSkillSlots; ++slot) {
    if (slot > 0) text += ',';
    text += skillName(record.skills[slot]);
  }
  return text;
}

// Bit 0 (no formation) and bits 13 to 15 have no abbreviation on the page.
std::string formationText(std::uint16_t formations) {
  const std::string& table = rosterTexts().formationAbbrevTable;
  std::string text;
  for (int bit = kHighestShownFormation; bit >= 1; --bit)
    if (formations & (1u << bit)) text += table.substr(2 * static_cast<std::size_t>(bit), 2);
  return text.empty() ? rosterTexts().noFormation : text;
}

std::string secondLine(const CharacterRecord& record) {
  return std::string(kSkillTextColumn - 1, ' ') + skillText(record) + "  " +
         formationText(record.formations);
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
    writeText(firstLine(recordNumber, side));
    newLine();
    writeText(secondLine(dataState.records[recordNumber][side]));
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
