// Reading the edits of a CSV file.
#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console/utf8.h"
#include "data/record.h"
#include "exchange/csv.h"
#include "exchange/csv_rows.h"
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
[[gnu::noinline]] std::string_view unwrapHex(std::string_view cell) {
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

// The words of text between spaces, as nextWord gives them: their count,
// the first six of them into codes. Byte by byte, or, for a cell as short
// as the codes' and not at the very end of the text, from the bits of its
// spaces.
std::size_t splitCodes(std::string_view text, const char* textEnd,
                       std::string_view (&codes)[kSkillSlots]) {
  std::size_t count = 0;
#if defined(__SSE2__)
  constexpr std::size_t kTested = 32;
  if (text.size() < kTested && textEnd - text.data() >= static_cast<std::ptrdiff_t>(kTested)) {
    const __m128i space = _mm_set1_epi8(' ');
    const auto* const bytes = reinterpret_cast<const __m128i*>(text.data());
    const auto spaces = static_cast<std::uint64_t>(
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(bytes), space))) |
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(bytes + 1), space)))
            << 16);
    const std::uint64_t inWords = ~spaces & ((std::uint64_t{1} << text.size()) - 1);
    std::uint64_t firsts = inWords & ~(inWords << 1);
    std::uint64_t lasts = inWords & ~(inWords >> 1);
    for (; firsts != 0; firsts &= firsts - 1, lasts &= lasts - 1) {
      const auto first = static_cast<std::size_t>(__builtin_ctzll(firsts));
      const auto last = static_cast<std::size_t>(__builtin_ctzll(lasts));
      if (count < kSkillSlots) codes[count] = {text.data() + first, last + 1 - first};
      ++count;
    }
    return count;
  }
#endif
  const char* at = text.data();
  const char* const end = at + text.size();
  for (;;) {
    while (at != end && *at == ' ') ++at;
    if (at == end) break;
    const char* const start = at;
    while (at != end && *at != ' ') ++at;
    if (count < kSkillSlots) codes[count] = {start, static_cast<std::size_t>(at - start)};
    ++count;
  }
  return count;
}

// The six codes of one cell, a value for each slot, written from out on;
// the place after them. Kept out of the loop over a row's cells, whose other
// cases take one value and nothing more.
[[gnu::noinline]] GivenValue* addSkillCodes(const Column& column, std::string_view text,
                                            const char* textEnd, const std::string_view* place,
                                            GivenValue* out, std::vector<std::string>& problems) {
  const KeyMeaning& meaning = column.meaning;
  std::string_view codes[kSkillSlots];
  const std::size_t count = splitCodes(text, textEnd, codes);
  if (count != kSkillSlots) {
    problems.push_back(
        fieldProblem({*place, {}}, meaning.key, column.name,
                     quotedText(text) + " holds " + counted(count, "code") + ", six needed"));
    return out;
  }
  for (std::size_t slot = 0; slot < kSkillSlots; ++slot)
    *out++ = {codes[slot], place, column.names[slot]};
  return out;
}

// How the rows' cells of a column give their values, known from the header.
enum class CellUse : std::uint8_t {
  Text,     // the cell's text is the value (most columns)
  Checked,  // hex, which a spreadsheet may wrap, or left out when blank
  Codes,    // skillCodes: six values
  Nothing,  // parents, and the skill names all in one
  Past,     // after the last column: a cell too many
};

struct CellRule {
  const ValueName* name;
  CellUse use;
  bool hex;
  bool blankIsNone;
  const Column* column;
};

CellRule ruleOf(const Column& column) {
  const KeyMeaning& meaning = column.meaning;
  switch (meaning.kind) {
    case KeyKind::Row:
    case KeyKind::Value: {
      const bool checked = meaning.hex || meaning.blankIsNone;
      return {column.names[0], checked ? CellUse::Checked : CellUse::Text, meaning.hex,
              meaning.blankIsNone, &column};
    }
    case KeyKind::SkillWord:
      // A skill's name is never unwrapped nor left out when blank.
      return {column.names[0], CellUse::Text, false, false, &column};
    case KeyKind::SkillCodes:
      return {column.names[0], CellUse::Codes, meaning.hex, false, &column};
    case KeyKind::SkillWords:
    case KeyKind::Ignored:
    case KeyKind::Unknown:
      break;
  }
  return {column.names[0], CellUse::Nothing, false, false, &column};
}

// The text of a hex cell: most are bare, and only one that begins as a
// wrapped one is looked at further.
std::string_view hexText(std::string_view cell) {
  const bool wrapped = !cell.empty() && (cell.front() == '=' || cell.front() == '\'');
  return wrapped ? unwrapHex(cell) : cell;
}

// The most values a row gives: one for each column, six for skillCodes.
std::size_t mostValues(const std::vector<Column>& columns) {
  std::size_t most = 0;
  for (const Column& column : columns)
    most += column.meaning.kind == KeyKind::SkillCodes ? kSkillSlots : 1;
  return most;
}

// A skillCodes cell, whose six codes wait for the row's end in a room of
// their own among the row's values: a row of the wrong length tells that
// alone.
struct PendingCodes {
  std::string_view text;
  GivenValue* at;
  const Column* column;
};

// The value of a Checked cell, unwrapped and left out when blank as its
// rule says; the place after it.
[[gnu::always_inline]] inline GivenValue* addChecked(const CellRule& cell, std::string_view text,
                                                     const std::string_view* place,
                                                     GivenValue* out) {
  const std::string_view value = cell.hex ? hexText(text) : text;
  if (!(cell.blankIsNone && value.empty())) *out++ = {value, place, cell.name};
  return out;
}

// The reading of one row's cells as the reader finds them, each made into
// its column's values at once. Made for each row and never passed on, so
// that it stays in registers.
struct RowCells {
  const CellRule* rule;  // the next cell's, Past after the last column
  GivenValue* out;
  const std::string_view* place;
  std::vector<PendingCodes>* codes;
  std::size_t given = 0;  // the cells' lengths, or-ed: 0 for a row of empty cells
  std::size_t extra = 0;  // cells past the header's columns

  void add(const char* start, const char* end) {
    add(std::string_view(start, static_cast<std::size_t>(end - start)));
  }
  void add(std::string_view text) {
    given |= text.size();
    if (rule->use == CellUse::Past) [[unlikely]] {
      ++extra;
      return;
    }
    out = addCell(*rule++, text, place, out, *codes);
  }
  const char* addRun(const char* block, std::uint64_t commas, const char* start);

  // The values of a cell from out on; the place after them.
  [[gnu::noinline]] static GivenValue* addCell(const CellRule& cell, std::string_view text,
                                               const std::string_view* place, GivenValue* out,
                                               std::vector<PendingCodes>& codes) {
    switch (cell.use) {
      case CellUse::Text:
        *out++ = {text, place, cell.name};
        break;
      case CellUse::Checked:
        out = addChecked(cell, text, place, out);
        break;
      case CellUse::Codes:
        codes.push_back({cell.hex ? hexText(text) : text, out, cell.column});
        out += kSkillSlots;
        break;
      case CellUse::Nothing:
      case CellUse::Past:
        break;
    }
    return out;
  }
};

// The cells of a run, which most of a row's are, in a loop of their own
// whose state stays in registers: the reading of a row around it holds too
// much for that.
[[gnu::noinline]] const char* RowCells::addRun(const char* block, std::uint64_t commas,
                                               const char* start) {
  const CellRule* at = rule;
  GivenValue* values = out;
  const std::string_view* const cellPlace = place;
  std::size_t lengths = given;
  for (; commas != 0; commas &= commas - 1) {
    const char* const comma = block + __builtin_ctzll(commas);
    const auto size = static_cast<std::size_t>(comma - start);
    lengths |= size;
    if (at->use == CellUse::Text) [[likely]] {
      GivenValue& value = *values++;
      value.text = {start, size};
      value.row = cellPlace;
      value.name = at->name;
      ++at;
    } else if (at->use == CellUse::Checked) {
      values = addChecked(*at++, {start, size}, cellPlace, values);
    } else if (at->use != CellUse::Past) {
      values = addCell(*at++, {start, size}, cellPlace, values, *codes);
    } else {
      ++extra;
    }
    start = comma + 1;
  }
  rule = at;
  out = values;
  given = lengths;
  return start;
}

// The codes of each pending cell into its room, or, for a cell of the wrong
// count, its room taken out and the problem told; the end of the values.
GivenValue* addPendingCodes(const std::vector<PendingCodes>& codes, GivenValue* end,
                            const char* textEnd, const std::string_view* place,
                            std::vector<std::string>& problems) {
  std::size_t shift = 0;
  for (const PendingCodes& each : codes) {
    GivenValue* const at = each.at - shift;
    GivenValue* const after = addSkillCodes(*each.column, each.text, textEnd, place, at, problems);
    if (after != at + kSkillSlots) {
      end = std::copy(at + kSkillSlots, end, after);
      shift += kSkillSlots;
    }
  }
  return end;
}

// The rows after the header, each row's values written into the same room
// and kept at their count; a flaw of the text leaves them to
// the caller.
void readRows(CsvReader& csv, const char* textEnd, const std::vector<Column>& columns,
              const std::string& fileName, EditsRead& read) {
  // A row's place, FILE:LINE: the line's digits written after the rest,
  // which stays, and the whole kept at once.
  constexpr std::size_t kDigitsRoom = 16;
  std::string placeText = fileName + ":";
  const std::size_t digitsAt = placeText.size();
  placeText.resize(digitsAt + kDigitsRoom);
  auto keptPlaceOf = [&](int line) {
    char* const digits = placeText.data() + digitsAt;
    const char* const end = std::to_chars(digits, digits + kDigitsRoom, line).ptr;
    return read.texts.keep({{placeText.data(), static_cast<std::size_t>(end - placeText.data())}});
  };
  std::vector<CellRule> rules;
  rules.reserve(columns.size() + 1);
  for (const Column& column : columns) rules.push_back(ruleOf(column));
  rules.push_back({nullptr, CellUse::Past, false, false, nullptr});
  std::vector<GivenValue> room(mostValues(columns));
  std::vector<PendingCodes> codes;
  // The place of the row being read, kept before it is known; a row that
  // gives no edit leaves it to the next.
  std::string_view* rowPlace = nullptr;
  int line = 0;
  for (;;) {
    if (rowPlace == nullptr) rowPlace = &read.rowPlaces.emplace_back();
    codes.clear();
    RowCells cells{rules.data(), room.data(), rowPlace, &codes};
    if (!csv.nextInto(cells, line)) break;
    // A spreadsheet may save rows with nothing in them.
    if (cells.given == 0) continue;
    const std::string_view place = keptPlaceOf(line);
    const std::size_t count = static_cast<std::size_t>(cells.rule - rules.data()) + cells.extra;
    if (count != columns.size()) {
      read.problems.push_back(std::string(place) + ": the row has " + counted(count, "field") +
                              ", the header " + std::to_string(columns.size()));
      continue;
    }
    *rowPlace = place;
    GivenValue* const end = addPendingCodes(codes, cells.out, textEnd, rowPlace, read.problems);
    read.rows.push_back({place, read.keepValues({room.data(), end})});
    rowPlace = nullptr;
  }
  if (rowPlace != nullptr) read.rowPlaces.pop_back();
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
      readRows(csv, text.data() + text.size(), columns, fileName, read);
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
