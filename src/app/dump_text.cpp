// The text dump: the roster's header, rule and two lines per entry in UTF-8,
// and a third line with the bytes the roster does not show.
#include "app/dump_text.h"

#include <cstdio>
#include <ostream>

#include "page/paint.h"
#include "page/roster_texts.h"

namespace {

constexpr char kRawIndent[] = "    ";

std::string padLeft(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Right-aligned like the roster's columns, but a wider value pushes the
// line to the right instead of losing its high digits.
std::string column(int value, std::size_t width) {
  return padLeft(formatDecimal(static_cast<std::uint16_t>(value), 0), width);
}

// The trimmed name padded back to its field: every name byte is one column.
std::string paddedName(const std::string& name, const std::uint8_t* bytes, int size) {
  int blanks = 0;
  while (blanks < size && (bytes[size - 1 - blanks] == 0 || bytes[size - 1 - blanks] == ' '))
    ++blanks;
  return name + std::string(static_cast<std::size_t>(blanks), ' ');
}

// A roster text, Shift-JIS, as UTF-8.
std::string utf8(const std::string& sjis) {
  return decodeName(reinterpret_cast<const std::uint8_t*>(sjis.data()),
                    static_cast<int>(sjis.size()));
}

// The sign stands in the first column, apart from the digits.
std::string ageText(int age) { return (age < 0 ? "-" : " ") + column(age < 0 ? -age : age, 3); }

std::string parentText(const std::vector<int>& parents) {
  if (parents.empty()) return utf8(rosterTexts().noParent);
  std::string numbers;
  for (int parent : parents) numbers += (numbers.empty() ? "" : ",") + std::to_string(parent);
  return padLeft(numbers, 3);
}

std::string join(const std::vector<std::string>& items, const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) text += (i == 0 ? "" : separator) + items[i];
  return text;
}

std::string firstLine(const DumpEntry& entry) {
  const CharacterRecord& record = *entry.record;
  std::string line = column(entry.number, 3) + " ";
  line += paddedName(entry.nameKanji, record.nameKanji, kNameKanjiSize) + " ";
  line += paddedName(entry.nameKana, record.nameKana, kNameKanaSize) + " ";
  line += utf8(entry.female ? rosterTexts().female : rosterTexts().male);
  line += " " + column(record.compatibility, 3) + ageText(entry.age);
  line += " " + column(record.soldiers, 5) + " " + column(record.fame, 5);
  for (int ability : {record.war, record.intellect, record.politics, record.charm})
    line += " " + column(ability, 3);
  line += " " + parentText(entry.parents);
  line += " " + column(record.faceNo, 3) + "," + column(record.faceBank, 1);
  line += " " + column(record.acquisitionType, 2);
  return line;
}

std::string secondLine(const DumpEntry& entry) {
  const std::string formations = entry.formations.empty() ? "-" : join(entry.formations, " ");
  return std::string(kSkillTextColumn - 1, ' ') + join(entry.skills, ",") + "  " + formations;
}

// Everything the two roster lines leave out or fold together, in hex.
std::string rawLine(const DumpEntry& entry) {
  const CharacterRecord& record = *entry.record;
  std::string line = kRawIndent;
  for (const auto& [name, hex] : entry.opaque)
    line.append(name).append("=").append(hex).append(" ");
  line += "sex=" + hexBytes(&record.sexCode, 1);
  line +=
      " parent=" + hexBytes(&record.parentFaceNo, 1) + "," + hexBytes(&record.parentFaceBank, 1);
  line += " skills=";
  for (int slot = 0; slot < kSkillSlots; ++slot)
    line += (slot == 0 ? "" : ",") + hexBytes(&record.skills[slot], 1);
  char formations[8];
  std::snprintf(formations, sizeof formations, "%04X", static_cast<unsigned>(record.formations));
  line += std::string(" formations=") + formations;
  return line;
}

}  // namespace

void writeDumpText(const std::vector<DumpSide>& sides, std::ostream& out) {
  const RosterTexts& texts = rosterTexts();
  for (const DumpSide& side : sides) {
    if (side.side > 1) out << '\n';
    out << "side " << side.side << ": " << side.source << ", " << side.entries.size()
        << (side.entries.size() == 1 ? " record\n" : " records\n");
    out << utf8(texts.header) << '\n' << utf8(texts.rule) << '\n';
    for (const DumpEntry& entry : side.entries)
      out << firstLine(entry) << '\n' << secondLine(entry) << '\n' << rawLine(entry) << '\n';
  }
}
