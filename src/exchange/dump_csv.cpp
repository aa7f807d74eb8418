// The CSV dump: a header row, one row per record, quoting and CRLF line
// ends as RFC 4180 has them.
#include "exchange/dump_csv.h"

#include <ostream>

#include "data/fields.h"
#include "exchange/csv.h"
#include "exchange/keys.h"
#include "exchange/words.h"

namespace {

// Writes the dump as one CSV table for all sides. rowOf turns the items of dumpItems into cells,
// through cellOf except for the skill names, and writeRow quotes and joins them. The header comes
// from the same rowOf, so column names and values keep the same order.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

void writeRow(const std::vector<std::string>& fields, std::ostream& out) {
  for (std::size_t i = 0; i < fields.size(); ++i) out << (i == 0 ? "" : ",") << csvField(fields[i]);
  out << "\r\n";
}

std::string cellOf(const DumpItem& item, bool forSpreadsheets) {
  if (const auto* flag = std::get_if<bool>(&item.value)) return *flag ? "true" : "false";
  if (const auto* number = std::get_if<int>(&item.value)) return std::to_string(*number);
  if (const auto* numbers = std::get_if<std::vector<int>>(&item.value)) {
    std::vector<std::string> words;
    for (int value : *numbers) words.push_back(std::to_string(value));
    return joinWords(words);
  }
  if (const auto* words = std::get_if<std::vector<std::string>>(&item.value))
    return joinWords(*words);
  const std::string& text = std::get<std::string>(item.value);
  // An item 0A becomes ="0A", which csvField then writes as "=""0A""" because it holds quotes. An
  // empty value stays empty rather than turning into a formula.
  return forSpreadsheets && item.hex && !text.empty() ? "=\"" + text + "\"" : text;
}

// The skill names take one column per slot; everything else one column.
std::vector<std::string> rowOf(const DumpEntry& entry, bool header, bool forSpreadsheets) {
  std::vector<std::string> cells;
  for (const DumpItem& item : dumpItems(entry)) {
    if (item.key == kSkillWordsKey) {
      const auto& words = std::get<std::vector<std::string>>(item.value);
      // Relies on every record giving the same number of words, one per slot; otherwise the later
      // columns would shift against the header.
      for (std::size_t slot = 0; slot < words.size(); ++slot)
        cells.push_back(header ? skillColumn(static_cast<int>(slot)) : words[slot]);
    } else {
      cells.push_back(header ? item.key : cellOf(item, forSpreadsheets));
    }
  }
  return cells;
}

}  // namespace

void writeDumpCsv(const std::vector<DumpSide>& sides, std::ostream& out, bool forSpreadsheets) {
  if (forSpreadsheets) out << kByteOrderMark;
  // A zeroed record is enough for the header: dumpItems yields the same keys for any record, and
  // the values are dropped.
  const CharacterRecord blank{};
  writeRow(rowOf(DumpEntry{1, 1, true, &blank, {}}, true, false), out);
  for (const DumpSide& side : sides)
    for (const DumpEntry& entry : side.entries) writeRow(rowOf(entry, false, forSpreadsheets), out);
}
