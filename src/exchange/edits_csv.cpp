// Reading the edits of a CSV file.
#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "console/utf8.h"
#include "data/record.h"
#include "exchange/csv.h"
#include "exchange/edit_keys.h"
#include "exchange/edits.h"
#include "exchange/keys.h"
#include "exchange/names.h"
#include "exchange/record_editor.h"
#include "exchange/words.h"

namespace {

struct Column {
  KeyMeaning meaning;
  std::string_view name;
  // What its values are given under: one, or one for each slot of skillCodes.
  std::array<const ValueName*, kSkillSlots> names;
};

// A spreadsheet's way of keeping hex as text: ="05E4" (written by --bom),
// or '05E4 (typed by hand).
std::string_view unwrapHex(std::string_view cell) {
  if (cell.size() >= 3 && cell.starts_with("=\"") && cell.ends_with("\""))
    return cell.substr(2, cell.size() - 3);
  if (cell.starts_with("'")) return cell.substr(1);
  return cell;
}

std::vector<Column> readHeader(const CsvViewRow& header, const std::string& place,
                               EditsRead& read) {
  std::vector<std::string>& problems = read.problems;
  std::vector<Column> columns;
  bool hasNumber = false;
  for (const std::string_view name : header.fields) {
    const KeyMeaning meaning = meaningOf(name, Spelling::Csv);
    if (meaning.kind == KeyKind::Unknown)
      problems.push_back(place + ": unknown column " + quotedText(name));
    const bool twice = std::any_of(columns.begin(), columns.end(),
                                   [&](const Column& column) { return column.name == name; });
    if (twice) problems.push_back(place + ": column " + quotedText(name) + " appears twice");
    hasNumber = hasNumber || name == kNumberKey;
    Column& column = columns.emplace_back(Column{meaning, name, {}});
    const int first = firstSlotNumber(meaning.key);
    const int slots = meaning.kind == KeyKind::SkillCodes ? kSkillSlots : 1;
    for (int slot = 0; slot < slots; ++slot) {
      // A skill column gives the one slot its name says.
      const int given = meaning.kind == KeyKind::SkillWord ? meaning.slot : slot;
      column.names[static_cast<std::size_t>(slot)] =
          read.keepName({meaning.key, name, {}, given, first + given});
    }
  }
  if (!hasNumber)
    problems.push_back(place + ": no " + quotedText(std::string(kNumberKey)) + " column");
  return columns;
}

void addCell(const Column& column, std::string_view cell, const std::string_view* place,
             RowEdit& row, std::vector<std::string>& problems) {
  const KeyMeaning& meaning = column.meaning;
  const std::string_view text = meaning.hex ? unwrapHex(cell) : cell;
  switch (meaning.kind) {
    case KeyKind::Row:
    case KeyKind::Value:
      if (!(meaning.blankIsNone && text.empty()))
        row.values.push_back({text, place, column.names[0]});
      return;
    case KeyKind::SkillWord:
      row.values.push_back({text, place, column.names[0]});
      return;
    case KeyKind::SkillCodes: {
      std::string_view codes[kSkillSlots];
      std::size_t count = 0;
      std::size_t at = 0;
      for (std::string_view code = nextWord(text, at); !code.empty(); code = nextWord(text, at))
        if (count++ < kSkillSlots) codes[count - 1] = code;
      if (count != kSkillSlots) {
        problems.push_back(
            fieldProblem({*place, {}}, meaning.key, column.name,
                         quotedText(text) + " holds " + counted(count, "code") + ", six needed"));
        return;
      }
      for (std::size_t slot = 0; slot < kSkillSlots; ++slot)
        row.values.push_back({codes[slot], place, column.names[slot]});
      return;
    }
    case KeyKind::SkillWords:
    case KeyKind::Ignored:
    case KeyKind::Unknown:
      return;
  }
}

}  // namespace

EditsRead readCsvEdits(std::string_view text, const std::string& fileName) {
  EditsRead read;
  auto placeOf = [&](int line) { return fileName + ":" + std::to_string(line); };
  auto keptPlaceOf = [&](int line) {
    char digits[16];
    auto* const end = std::to_chars(digits, digits + sizeof digits, line).ptr;
    return read.texts.keep({fileName, ":", std::string_view(digits, end)});
  };
  // simdjson's check takes the whole text at once; ours finds the place.
  const bool valid = simdjson::validate_utf8(text.data(), text.size());
  if (const std::size_t bad = valid ? std::string_view::npos : firstInvalidUtf8(text);
      bad != std::string_view::npos) {
    read.problems.push_back(placeOf(lineOf(text, bad)) +
                            ": the text is not UTF-8 (a spreadsheet must save it as CSV UTF-8)");
    return read;
  }
  const CsvViews csv = readCsvViews(text, read.texts);
  if (!csv.problem.empty()) {
    read.problems.push_back(placeOf(csv.problemLine) + ": " + csv.problem);
    return read;
  }
  if (csv.rows.empty()) {
    read.problems.push_back(placeOf(1) + ": no header row");
    return read;
  }
  const std::vector<Column> columns = readHeader(csv.rows[0], placeOf(csv.rows[0].line), read);
  if (!read.problems.empty()) return read;
  for (std::size_t r = 1; r < csv.rows.size(); ++r) {
    const CsvViewRow& csvRow = csv.rows[r];
    // A spreadsheet may save rows with nothing in them.
    if (std::all_of(csvRow.fields.begin(), csvRow.fields.end(),
                    [](std::string_view field) { return field.empty(); }))
      continue;
    const std::string_view place = keptPlaceOf(csvRow.line);
    if (csvRow.fields.size() != columns.size()) {
      read.problems.push_back(std::string(place) + ": the row has " +
                              counted(csvRow.fields.size(), "field") + ", the header " +
                              std::to_string(columns.size()));
      continue;
    }
    RowEdit row{place, {}};
    row.values.reserve(columns.size() + kSkillSlots);
    const std::string_view* cellPlace = read.keepRowPlace(place);
    for (std::size_t c = 0; c < columns.size(); ++c)
      addCell(columns[c], csvRow.fields[c], cellPlace, row, read.problems);
    read.rows.push_back(std::move(row));
  }
  return read;
}
