// The text dump: the roster's header, rule and two lines per entry in UTF-8,
// and a third line with the bytes the roster does not show.
#include "exchange/dump_text.h"

#include <cstdio>
#include <ostream>

#include "data/column_texts.h"
#include "data/fields.h"
#include "exchange/keys.h"
#include "exchange/names.h"
#include "exchange/words.h"

namespace {

constexpr char kRawIndent[] = "    ";

std::string padLeft(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Right-aligned like the roster's columns, but a wider value pushes the
// line to the right instead of losing its high digits.
std::string column(int value, std::size_t width) { return padLeft(std::to_string(value), width); }

std::span<const std::uint8_t> byteOf(const std::uint8_t& byte) { return {&byte, 1}; }

// The trimmed name padded back to its field: every name byte is one column.
std::string paddedName(const std::uint8_t* bytes, int size) {
  const std::string name = decodeName(std::span(bytes, static_cast<std::size_t>(size)));
  int blanks = 0;
  while (blanks < size && (bytes[size - 1 - blanks] == 0 || bytes[size - 1 - blanks] == ' '))
    ++blanks;
  return name + std::string(static_cast<std::size_t>(blanks), ' ');
}

// A column text, Shift-JIS, as UTF-8.
std::string utf8(const std::string& sjis) {
  return decodeName(std::span(reinterpret_cast<const std::uint8_t*>(sjis.data()), sjis.size()));
}

// The sign stands in the first column, apart from the digits.
std::string ageText(int age) { return (age < 0 ? "-" : " ") + column(age < 0 ? -age : age, 3); }

std::string parentText(const std::vector<int>& parents) {
  if (parents.empty()) return utf8(columnTexts(Language::Japanese).noParent);
  std::string numbers;
  for (int parent : parents) numbers += (numbers.empty() ? "" : ",") + std::to_string(parent);
  return padLeft(numbers, 3);
}

std::string firstLine(const DumpEntry& entry) {
  const CharacterRecord& record = *entry.record;
  std::string line = column(entry.number, 3) + " ";
  line += paddedName(record.nameKanji, kNameKanjiSize) + " ";
  line += paddedName(record.nameKana, kNameKanaSize) + " ";
  line += utf8((record.sexCode & kFemaleBit) ? columnTexts(Language::Japanese).female
                                             : columnTexts(Language::Japanese).male);
  line += " " + column(record.compatibility, 3) + ageText(kAgeBase - record.ageCode);
  line += " " + column(record.soldiers, 5) + " " + column(record.fame, 5);
  for (int ability : {record.war, record.intellect, record.politics, record.charm})
    line += " " + column(ability, 3);
  line += " " + parentText(entry.parents);
  line += " " + column(record.faceNo, 3) + "," + column(record.faceBank, 1);
  line += " " + column(record.acquisitionType, 2);
  return line;
}

std::string secondLine(const DumpEntry& entry) {
  std::vector<std::string> skills;
  for (std::uint8_t skill : entry.record->skills) skills.push_back(skillWord(skill));
  const std::vector<std::string> formations = formationWords(entry.record->formations);
  return std::string(kSkillTextColumn - 1, ' ') + joinWords(skills, ",") + "  " +
         (formations.empty() ? "-" : joinWords(formations));
}

// Everything the two roster lines leave out or fold together, in hex: a
// name's bytes first where its text loses some (here, so that the roster's
// columns stay in line), then the bytes the editor does not interpret.
std::string rawLine(const DumpEntry& entry) {
  const CharacterRecord& record = *entry.record;
  std::string line = kRawIndent;
  for (const RecordField& field : recordFields()) {
    if (field.kind == FieldKind::Name) {
      const std::string hex = inexactNameBytes(fieldBytes(field, record));
      if (!hex.empty()) line.append(field.key).append("=").append(hex).append(" ");
    } else if (field.kind == FieldKind::Hex) {
      line.append(opaqueJsonKey(field.key))
          .append("=")
          .append(hexBytes(fieldBytes(field, record)))
          .append(" ");
    }
  }
  line += "sex=" + hexBytes(byteOf(record.sexCode));
  line += " parent=" + hexBytes(byteOf(record.parentFaceNo)) + "," +
          hexBytes(byteOf(record.parentFaceBank));
  line += " skills=";
  for (int slot = 0; slot < kSkillSlots; ++slot)
    line += (slot == 0 ? "" : ",") + hexBytes(byteOf(record.skills[slot]));
  char formations[8];
  std::snprintf(formations, sizeof formations, "%04X", static_cast<unsigned>(record.formations));
  line += std::string(" formations=") + formations;
  return line;
}

}  // namespace

void writeDumpText(const std::vector<DumpSide>& sides, std::ostream& out) {
  const ColumnTexts& texts = columnTexts(Language::Japanese);
  for (const DumpSide& side : sides) {
    if (side.side > 1) out << '\n';
    out << "side " << side.side << ": " << side.source << ", " << side.entries.size()
        << (side.entries.size() == 1 ? " record\n" : " records\n");
    out << utf8(texts.header) << '\n' << utf8(texts.rule) << '\n';
    for (const DumpEntry& entry : side.entries)
      out << firstLine(entry) << '\n' << secondLine(entry) << '\n' << rawLine(entry) << '\n';
  }
}
