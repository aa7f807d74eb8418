// The import's quick look at a record in use against the editor it stands
// in for: a row of the record's own CSV dump with some cells changed is
// taken the quick way only when it asks nothing of the editor, and then
// gives the record that the editor gives, without a problem; any other row,
// among them each of the values that go together with one changed, is left
// to the editor.
#include "exchange/quick_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/data_state.h"
#include "exchange/dump_csv.h"
#include "exchange/dump_entry.h"
#include "exchange/record_editor.h"
#include "support/session.h"

namespace {

// 武将 ﾌﾞｼｮｳ: male, war 80, face 3,2, no parent, skill2 a skill, formations
// 無陣 錐行, and a compatibility of 151, past the editor's range.
CharacterRecord heldRecord() {
  CharacterRecord record = makeRecord("武将", "ﾌﾞｼｮｳ");
  record.sexCode = 0x01;
  record.war = 80;
  record.faceNo = 3;
  record.compatibility = 151;
  record.skills[1] = 5;
  record.formations = 0x0003;
  record.opaqueA0[0] = 0xAB;
  return record;
}

struct QuickCase {
  std::string what;
  std::vector<std::pair<std::string, std::string>> cells;  // column, text
  bool quick;                                              // taken the quick way
};

void PrintTo(const QuickCase& c, std::ostream* os) { *os << c.what; }

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
  return cells;
}

std::string joined(const std::vector<std::string>& cells) {
  std::string line;
  for (const std::string& cell : cells) line += (line.empty() ? "" : ",") + cell;
  return line;
}

// The CSV dump of the record, with the cells given set as text.
std::string changedDump(const std::vector<std::pair<std::string, std::string>>& cells) {
  std::ostringstream out;
  writeDumpCsv(collectSides(false), out, false);
  std::istringstream lines(out.str());
  std::string header;
  std::string row;
  std::getline(lines, header);
  std::getline(lines, row);
  const std::vector<std::string> columns = split(header);
  std::vector<std::string> values = split(row);
  values.resize(columns.size());
  for (const auto& [column, text] : cells) {
    std::size_t at = 0;
    while (at < columns.size() && columns[at] != column) ++at;
    EXPECT_LT(at, columns.size()) << column;
    if (at < columns.size()) values[at] = text;
  }
  return header + "\n" + joined(values) + "\n";
}

struct Outcome {
  bool quick;
  CharacterRecord quickRecord;
  CharacterRecord edited;  // by the editor
  Sink sink;
};

// The row applied to the record both ways, the editor's as the import
// calls it.
Outcome bothWays(const CharacterRecord& old, const RowEdit& row) {
  Outcome outcome{};
  outcome.quick = quickEdit(old, row, outcome.quickRecord);
  Given given;
  for (const GivenValue& value : row.values) given.add(value);
  outcome.sink.place = row.place;
  outcome.sink.side = 1;
  outcome.edited = editRecord(old, given, outcome.sink, false);
  return outcome;
}

void expectAsTheEditor(const Outcome& outcome) {
  if (!outcome.quick) return;
  EXPECT_TRUE(outcome.sink.problems.empty()) << outcome.sink.problems.front().second;
  EXPECT_TRUE(outcome.sink.parents.empty());
  EXPECT_EQ(outcome.quickRecord, outcome.edited);
}

// Rows of cases applied to the first of three records in use, heldRecord().
template <class Case>
class HeldRecordRows : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    fillSide(1, 3, 1);
    dataState.records[1][1] = heldRecord();
  }
  const ScriptedSession session;
};

using QuickEdit = HeldRecordRows<QuickCase>;

TEST_P(QuickEdit, TakesOnlyWhatTheEditorWouldTakeAsItStands) {
  const QuickCase& c = GetParam();
  // The values are views into the text, which must outlive them.
  const std::string text = changedDump(c.cells);
  const EditsRead read = readCsvEdits(text, "in.csv");
  ASSERT_TRUE(read.problems.empty()) << read.problems.front();
  ASSERT_EQ(read.rows.size(), 1U);
  const Outcome outcome = bothWays(heldRecord(), read.rows[0]);
  EXPECT_EQ(outcome.quick, c.quick);
  expectAsTheEditor(outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, QuickEdit,
    testing::Values(
        QuickCase{"the dump as it stands", {}, true},
        QuickCase{"a plain number changed", {{"war", "81"}}, true},
        QuickCase{"age, kept as its code, changed", {{"age", "-3"}}, true},
        QuickCase{"a plain number at the top of its range", {{"fame", "9999"}}, true},
        QuickCase{"a plain number out of range", {{"fame", "10000"}}, false},
        QuickCase{"a number out of range that the record holds", {{"compatibility", "151"}}, true},
        QuickCase{"another number out of range", {{"compatibility", "152"}}, false},
        QuickCase{"a number that is none", {{"war", "8O"}}, false},
        // 2^32 + 80, which an int read without care takes for the record's 80.
        QuickCase{"a number past an int", {{"war", "4294967376"}}, false},
        QuickCase{"opaque bytes changed", {{"opaqueA0", "01020304"}}, true},
        QuickCase{"opaque bytes in lower case", {{"opaqueA0", "ab000000"}}, true},
        QuickCase{"opaque bytes that are not hex", {{"opaqueA0", "AB0000G0"}}, false},
        QuickCase{"opaque bytes too few", {{"opaqueA0", "AB0000"}}, false},
        QuickCase{"the sex alone changed", {{"sex", "female"}}, false},
        QuickCase{"the sex code alone changed", {{"sexCode", "65"}}, false},
        QuickCase{
            "sex and sex code changed together", {{"sex", "female"}, {"sexCode", "65"}}, false},
        QuickCase{"a sex that is none", {{"sex", "other"}}, false},
        QuickCase{"the face alone changed", {{"faceNo", "4"}}, false},
        QuickCase{"the bank alone changed", {{"faceBank", "1"}}, false},
        QuickCase{"face and bank changed together", {{"faceNo", "250"}, {"faceBank", "1"}}, false},
        QuickCase{"the parent's face alone changed", {{"parentFaceNo", "3"}}, false},
        QuickCase{"the parent's bank alone changed", {{"parentFaceBank", "2"}}, false},
        QuickCase{"a skill's name alone changed", {{"skill2", "\xE7\x81\xAB\xE8\xA8\x88"}}, false},
        QuickCase{"a skill's code alone changed", {{"skillCodes", "255 6 255 255 255 255"}}, false},
        QuickCase{"a skill taken away, name and code",
                  {{"skill2", ""}, {"skillCodes", "255 255 255 255 255 255"}},
                  false},
        QuickCase{"a skill name that is none", {{"skill1", "nothing"}}, false},
        QuickCase{"the formations changed", {{"formations", "\xE7\x84\xA1\xE9\x99\xA3"}}, false},
        QuickCase{"the formation bits changed", {{"formationBits", "1"}}, false},
        QuickCase{"the formations in another order",
                  {{"formations", "\xE9\x8C\x90\xE8\xA1\x8C \xE7\x84\xA1\xE9\x99\xA3"}},
                  false},
        QuickCase{"the formations with two blanks between",
                  {{"formations", "\xE7\x84\xA1\xE9\x99\xA3  \xE9\x8C\x90\xE8\xA1\x8C"}},
                  false},
        QuickCase{"the name changed", {{"nameKanji", "\xE9\x96\xA2\xE7\xBE\xBD"}}, false},
        QuickCase{
            "the name with a blank after it", {{"nameKanji", "\xE6\xAD\xA6\xE5\xB0\x86 "}}, false},
        QuickCase{"the name's bytes as they are", {{"nameKanjiBytes", "95908FAB00000000"}}, true},
        QuickCase{"the name's bytes changed", {{"nameKanjiBytes", "8AD6894800000000"}}, false},
        QuickCase{
            "the kana name's bytes changed", {{"nameKanaBytes", "B6DE0000000000000000"}}, false}));

// Of a value given twice the last counts, in the quick look as in the
// editor: a plain number or opaque bytes written back to the record's own.
TEST(QuickEditTwice, TheLastValueOfAKeyCounts) {
  const ScriptedSession session;
  fillSide(1, 3, 1);
  dataState.records[1][1] = heldRecord();
  struct Twice {
    const char* key;
    const char* first;
    const char* last;  // the record's own
  };
  for (const Twice& twice : {Twice{"war", "81", "80"}, Twice{"opaqueA0", "01020304", "AB000000"}}) {
    const std::string text = changedDump({{twice.key, twice.first}});
    const EditsRead read = readCsvEdits(text, "in.csv");
    ASSERT_EQ(read.rows.size(), 1U);
    std::vector<GivenValue> values(read.rows[0].values.begin(), read.rows[0].values.end());
    for (const GivenValue& value : read.rows[0].values)
      if (value.key() == twice.key) values.push_back({twice.last, value.row, value.name});
    const RowEdit row{read.rows[0].place, values};
    const Outcome outcome = bothWays(heldRecord(), row);
    EXPECT_TRUE(outcome.quick) << twice.key;
    expectAsTheEditor(outcome);
    EXPECT_EQ(outcome.edited, heldRecord()) << twice.key;
  }
}

// The record's own dump applied to it both ways, the first of three
// records in use.
Outcome ownDumpBothWays(const CharacterRecord& record) {
  fillSide(1, 3, 1);
  dataState.records[1][1] = record;
  const std::string text = changedDump({});
  const EditsRead read = readCsvEdits(text, "in.csv");
  EXPECT_EQ(read.rows.size(), 1U);
  if (read.rows.size() != 1) return {};
  return bothWays(record, read.rows[0]);
}

// Numbers past the editor's range are taken the quick way only as the
// record holds them: an age, which its code gives by a sum, and a number
// of two bytes.
TEST(QuickEditHeld, TakesTheRecordsOwnNumbersPastTheEditorsRange) {
  const ScriptedSession session;
  CharacterRecord held = heldRecord();
  held.ageCode = 0xFF;  // age -171
  held.fame = 0xABCD;
  const Outcome outcome = ownDumpBothWays(held);
  EXPECT_TRUE(outcome.quick);
  expectAsTheEditor(outcome);
  EXPECT_EQ(outcome.edited, held);
}

// A record in use whose name is blank, which the import tells, is left to
// the editor whatever its row gives.
TEST(QuickEditBlankName, IsLeftToTheEditor) {
  const ScriptedSession session;
  CharacterRecord blank = heldRecord();
  std::fill(std::begin(blank.nameKanji), std::end(blank.nameKanji), 0);
  const Outcome outcome = ownDumpBothWays(blank);
  EXPECT_FALSE(outcome.quick);
  EXPECT_EQ(outcome.edited, blank);
}

}  // namespace

// The walk that finds a row's keys and looks at its record on the way: the
// keys are rowKeysOf's whatever the row holds, and the look is taken only
// when the keys before the first field's value name the record that all of
// them name, and then says what quickEdit says.
struct LookCase {
  const char* what;
  // The values of the record's own row, as read, changed: its number's
  // text (none: as read), its war moved before its keys, and values under
  // the row's keys added after it (key, text).
  const char* number;
  bool warFirst;
  std::vector<std::pair<std::string_view, std::string_view>> added;
  bool looked;
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.what; }

std::vector<GivenValue> changedValues(const LookCase& c, std::span<const GivenValue> read) {
  std::vector<GivenValue> values(read.begin(), read.end());
  auto valueOf = [&](std::string_view key) {
    return std::find_if(values.begin(), values.end(),
                        [&](const GivenValue& value) { return value.key() == key; });
  };
  if (c.number != nullptr) valueOf("number")->text = c.number;
  if (c.warFirst) std::rotate(values.begin(), valueOf("war"), valueOf("war") + 1);
  for (const auto& [key, text] : c.added) {
    const GivenValue& given = *valueOf(key);
    values.push_back({text, given.row, given.name});
  }
  return values;
}

using LookAtRow = HeldRecordRows<LookCase>;

TEST_P(LookAtRow, FindsTheKeysAndLooksOnlyAtTheRecordTheyName) {
  const LookCase& c = GetParam();
  const std::string text = changedDump({{"war", "81"}});
  const EditsRead read = readCsvEdits(text, "in.csv");
  ASSERT_EQ(read.rows.size(), 1U);
  const std::vector<GivenValue> values = changedValues(c, read.rows[0].values);
  const RowEdit row{read.rows[0].place, values};
  // Record N of side 1 for the number N.
  auto recordNamed = [](const RowKeys& keys) -> const CharacterRecord* {
    const std::optional<long long> number = wholeNumber(keys.number->text);
    if ((keys.side != nullptr && keys.side->text != "1") || !number || *number < 1 || *number > 3)
      return nullptr;
    return &dataState.records[*number][1];
  };
  CharacterRecord looked{};
  const RowLook look = lookAtRow(row, recordNamed, looked);
  const RowKeys keys = rowKeysOf(row);
  EXPECT_EQ(look.keys.side, keys.side);
  EXPECT_EQ(look.keys.number, keys.number);
  EXPECT_EQ(look.keys.empty, keys.empty);
  EXPECT_EQ(look.looked, c.looked);
  if (!look.looked) return;
  CharacterRecord quick{};
  EXPECT_EQ(look.quick, quickEdit(*recordNamed(keys), row, quick));
  if (look.quick) {
    EXPECT_EQ(looked, quick);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LookAtRow,
    testing::Values(
        LookCase{"the row as read, its keys first", nullptr, false, {}, true},
        LookCase{
            "a value the quick look leaves to the editor", nullptr, false, {{"war", "x"}}, true},
        LookCase{"the number given again after the fields, another record's",
                 nullptr,
                 false,
                 {{"number", "2"}},
                 false},
        LookCase{"the number given again after a value left to the editor",
                 nullptr,
                 false,
                 {{"war", "x"}, {"number", "2"}},
                 false},
        LookCase{"empty given again after the fields", nullptr, false, {{"empty", "true"}}, true},
        LookCase{"a field's value before the number", nullptr, true, {}, false},
        LookCase{"keys that name no record", "4", false, {}, false}));
