// The CSV dump: a header row, one row per record, quoting and CRLF line
// ends as RFC 4180 has them.
#include "app/dump_csv.h"

#include <ostream>
#include <type_traits>

namespace {

// Only fields holding a comma, a quote or a line break are quoted; a quote
// inside is doubled.
std::string csvField(const std::string& text) {
  // An empty field comes back as it is, so a missing value shows as nothing between two commas.
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // The field a"b goes out as "a""b". Both arms are std::string because the two choices need one
  // common type.
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Empty fields still get their comma, so a row always has one column per element. The last row
// ends in CRLF too.
void writeRow(const std::vector<std::string>& fields, std::ostream& out) {
  for (std::size_t i = 0; i < fields.size(); ++i) out << (i == 0 ? "" : ",") << csvField(fields[i]);
  out << "\r\n";
}

// Joins a list into one CSV field with single blanks: the codes 3, 0, 12 become "3 0 12", and an
// empty list gives an empty field.
template <typename Items>
std::string spaced(const Items& items) {
  std::string text;
  for (const auto& item : items) {
    if (!text.empty()) text += ' ';
    // Skill codes are bytes, and appending one directly would add a character: 65 would come out
    // as "A".
    if constexpr (std::is_arithmetic_v<std::decay_t<decltype(item)>>)
      text += std::to_string(item);
    else
      text += item;
  }
  return text;
}

// The names must match the fields of entryRow in number and order. Nothing checks this, so a
// column is added in both places.
std::vector<std::string> headerRow() {
  std::vector<std::string> names = {"side",      "number",        "empty",
                                    "nameKanji", "nameKana",      "sex",
                                    "sexCode",   "compatibility", "age",
                                    "soldiers",  "fame",          "war",
                                    "intellect", "politics",      "charm",
                                    "parents",   "parentFaceNo",  "parentFaceBank",
                                    "faceNo",    "faceBank",      "acquisitionType"};
  for (int slot = 1; slot <= kSkillSlots; ++slot) names.push_back("skill" + std::to_string(slot));
  names.insert(names.end(), {"skillCodes", "formations", "formationBits"});
  // Only the names are used here, so a blank record will do. Rows take their values from the same
  // function, which keeps both in step.
  for (const auto& [name, hex] : opaqueFields(CharacterRecord{})) names.push_back("opaque" + name);
  return names;
}

std::vector<std::string> entryRow(const DumpEntry& entry) {
  const CharacterRecord& record = *entry.record;
  std::vector<std::string> fields;
  for (int value : {entry.side, entry.number}) fields.push_back(std::to_string(value));
  fields.push_back(entry.empty ? "true" : "false");
  fields.push_back(entry.nameKanji);
  fields.push_back(entry.nameKana);
  fields.push_back(entry.female ? "female" : "male");
  // The braces turn the record's narrower fields into int, since a braced list in a for loop needs
  // a single element type.
  for (int value : {int{record.sexCode}, int{record.compatibility}, entry.age, int{record.soldiers},
                    int{record.fame}, int{record.war}, int{record.intellect}, int{record.politics},
                    int{record.charm}})
    fields.push_back(std::to_string(value));
  fields.push_back(spaced(entry.parents));
  for (int value : {record.parentFaceNo, record.parentFaceBank, record.faceNo, record.faceBank,
                    record.acquisitionType})
    fields.push_back(std::to_string(value));
  // Skills without a name are added as empty fields; leaving them out would shift the later
  // columns.
  fields.insert(fields.end(), entry.skills.begin(), entry.skills.end());
  fields.push_back(spaced(record.skills));
  fields.push_back(spaced(entry.formations));
  // The bits as one decimal number: bits 0 and 2 set give 5.
  fields.push_back(std::to_string(record.formations));
  for (const auto& [name, hex] : entry.opaque) fields.push_back(hex);
  return fields;
}

}  // namespace

// Both sides share one header, and the side column tells their rows apart.
void writeDumpCsv(const std::vector<DumpSide>& sides, std::ostream& out) {
  writeRow(headerRow(), out);
  for (const DumpSide& side : sides)
    for (const DumpEntry& entry : side.entries) writeRow(entryRow(entry), out);
}
