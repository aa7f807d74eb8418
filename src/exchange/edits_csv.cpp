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

// The six codes of one cell, a value for each slot. Kept out of addCell,
// whose other cases take one value and nothing more.
[[gnu::noinline]] void addSkillCodes(const Column& column, std::string_view text,
                                     const std::string_view* place, RowEdit& row,
                                     std::vector<std::string>& problems) {
  const KeyMeaning& meaning = column.meaning;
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
    case KeyKind::SkillCodes:
      addSkillCodes(column, text, place, row, problems);
      return;
    case KeyKind::SkillWords:
    case KeyKind::Ignored:
    case KeyKind::Unknown:
      return;
  }
}

// The rows after the header, each row of the text read into the same
// fields; a flaw of the text leaves them to the caller.
void readRows(CsvReader& csv, const std::vector<Column>& columns, const std::string& fileName,
              EditsRead& read) {
  auto keptPlaceOf = [&](int line) {
    char digits[16];
    auto* const end = std::to_chars(digits, digits + sizeof digits, line).ptr;
    return read.texts.keep({fileName, ":", std::string_view(digits, end)});
  };
  CsvViewRow csvRow{};
  while (csv.next(csvRow)) {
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
    auto cell = csvRow.fields.cbegin();
    for (const Column& column : columns) addCell(column, *cell++, cellPlace, row, read.problems);
    read.rows.push_back(std::move(row));
  }
}

}  // namespace

EditsRead readCsvEdits(std::string_view text, const std::string& fileName) {
  EditsRead read;
  auto placeOf = [&](int line) { return fileName + ":" + std::to_string(line); };
  // simdjson's check takes the whole text at once; ours finds the place.
  const bool valid = simdjson::validate_utf8(text.data(), text.size());
  if (const std::size_t bad = valid ? std::string_view::npos : firstInvalidUtf8(text);
      bad != std::string_view::npos) {
    read.problems.push_back(placeOf(lineOf(text, bad)) +
                            ": the text is not UTF-8 (a spreadsheet must save it as CSV UTF-8)");
    return read;
  }
  CsvReader csv(text, read.texts);
  CsvViewRow header{};
  if (csv.next(header)) {
    const std::vector<Column> columns = readHeader(header, placeOf(header.line), read);
    if (read.problems.empty()) {
      readRows(csv, columns, fileName, read);
    } else {
      // A flaw further on is still the one told.
      CsvViewRow skipped{};
      while (csv.next(skipped)) {
      }
    }
  } else if (csv.problem().empty()) {
    read.problems.push_back(placeOf(1) + ": no header row");
  }
  if (!csv.problem().empty()) {
    // The flaw alone, as though nothing before it had been read.
    read.rows.clear();
    read.problems.assign(1, placeOf(csv.problemLine()) + ": " + csv.problem());
  }
  return read;
}
