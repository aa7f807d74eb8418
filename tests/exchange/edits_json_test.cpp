// Reading the edits of a JSON file: the values each record gives with their
// places, and the exact problems of inputs that the dump never writes
// (keys given twice, numbers as floats, deep nesting, cut-off text).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/edits.h"

namespace {

// Feeds short JSON texts to readJsonEdits and compares the problems, rows and values it gives
// back, flattened by shown to one string, with a string written out by hand. Each JsonCase runs
// through both tests of ReadJsonEdits, once as a plain text and once as a view into a longer
// buffer, and both must give the same string. A case has no flag for success: a record with one
// bad field gives a problem and still a row with its other values, while a text that is not valid
// JSON gives one problem and no rows.
struct JsonCase {
  // Points to a string literal, so nothing owns or frees it. PrintTo puts it into the output of a
  // failing case.
  const char* what;
  std::string text;
  // Each problem line, then per row "ROW place" and one line per value,
  // sorted: "place key/slot shownKey=text".
  std::string read;
};

// GoogleTest finds this overload by the namespace of its argument, so it has to stay in the same
// namespace as JsonCase. Without it a failing parameter would be printed as the raw bytes of the
// struct.
void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.what; }

// A row's values in the order of their lines: they name different keys,
// and their order carries nothing.
std::string shown(const EditsRead& read) {
  std::string lines;
  // Problems keep the order in which the reader gave them, since that order is part of what is
  // tested: opaque.A0 comes before opaque.B8 even when the text has B8 first. They stand before
  // all rows, so a case whose syntax error comes after a bad "war" also shows that the earlier
  // problem is dropped and only the syntax error stays.
  for (const auto& problem : read.problems) lines.append(problem).append("\n");
  // Rows are not sorted either, so the order of the records is held to the text. A row's line is
  // written even when it has no values, as for a record whose only key is a bad "opaque"; a record
  // that is not an object has no ROW line at all.
  for (const RowEdit& row : read.rows) {
    lines.append("ROW ").append(row.place).append("\n");
    // A fresh list for each row keeps the sorting below inside that row, so a value given to the
    // wrong record still shows up as a difference.
    std::vector<std::string> values;
    // Place and key/slot are both written because they can differ. The third item of "skills" has
    // the place $[0].skills[2] and slot 2, but "formations" is one value in slot 0 with its names
    // joined by blanks, and the place opaque.A6 goes with the key opaqueA6. The line break is part
    // of each string, so the lines can be joined below as they are.
    for (const GivenValue& value : row.values)
      values.push_back(value.place()
                           .text()
                           .append(" ")
                           .append(value.key())
                           .append("/")
                           .append(std::to_string(value.slot()))
                           .append(" ")
                           .append(value.shownKey())
                           .append("=")
                           .append(value.text)
                           .append("\n"));
    // Compares whole lines by their bytes, and each line begins with its place. The expected
    // strings must therefore list a row's values in that order: charm, number, soldiers, whatever
    // the order in the JSON text. A new case written in the text's order would fail although the
    // reader is right.
    std::sort(values.begin(), values.end());
    for (const std::string& value : values) lines.append(value);
  }
  // Problems and rows share one string, so a single comparison also catches a problem or a value
  // too many, not just one that is missing.
  return lines;
}

// Holds no state of its own; it ties the two tests below to the one table of cases, so that a case
// added there is run by both.
class ReadJsonEdits : public testing::TestWithParam<JsonCase> {};

TEST_P(ReadJsonEdits, GivesTheValuesOrTheProblems) {
  const JsonCase& c = GetParam();
  // The name "f.json" comes back at the head of each place and problem, which is why the expected
  // strings start with it. No room is given here, so the call falls back on the default of the
  // last parameter.
  EXPECT_EQ(shown(readJsonEdits(c.text, "f.json")), c.read);
}

// A text with room after it is parsed where it lies, and only up to its end:
// the room's bytes would close a cut-off array.
TEST_P(ReadJsonEdits, GivesTheSameFromATextWithRoomAfterIt) {
  const JsonCase& c = GetParam();
  // Adds two bytes at a time until at least kJsonTextRoom bytes follow the text; with an odd room
  // one byte more is harmless. The filler is chosen to hide a read past the end: after the cut-off
  // text [{"number": 1, "war": 5 it would complete a valid array, and the expected problem would
  // be gone.
  std::string roomy = c.text;
  while (roomy.size() < c.text.size() + kJsonTextRoom) roomy += "}]";
  // The view has to be taken after the loop, because appending may move the string's buffer. Going
  // through string_view matters too: its substr points into roomy, whereas std::string's own
  // substr would give a temporary copy without the filler, leaving the view dangling after this
  // line.
  const std::string_view text = std::string_view(roomy).substr(0, c.text.size());
  EXPECT_EQ(shown(readJsonEdits(text, "f.json", kJsonTextRoom)), c.read);
}

// As many closing as opening brackets, so this is valid JSON and the expected problem is about the
// type of the value, not its syntax. One case uses it both as the value of "war" and as a whole
// record. In the first use the problem repeats all 1200 brackets, so writing the value out has to
// cope with the depth as well as parsing it.
const std::string kDeep = std::string(600, '[') + std::string(600, ']');
// Deeper than the parser takes at its first try.
const std::string kDeeper = std::string(3000, '[') + std::string(3000, ']');

// Expected strings have the problems first, then the rows with sorted values. Of a key given twice
// only the last value counts: "x" then 5 gives war=5 without a problem, 5 then "x" gives a problem
// and no war. Whole numbers are kept up to 18446744073709551615; one more becomes a float, is
// shown as 1.8446744073709552e+19 and refused. Floats are refused even when whole, so 5e1 is
// reported as 50.0. A list of the wrong length is one problem at the key, while a bad item is a
// problem at its index and, in skills and skillCodes, leaves the other items as values.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ReadJsonEdits,
    testing::Values(
        JsonCase{"a key given twice: the last counts, the first is not looked at",
                 R"([{"number": 1, "war": "x", "war": 5}])",
                 "ROW f.json:$[0]\n"
                 "f.json:$[0].number number/0 number=1\n"
                 "f.json:$[0].war war/0 war=5\n"},
        JsonCase{"a key given twice: a problem of the last is told",
                 R"([{"number": 1, "war": 5, "war": "x"}])",
                 "f.json:$[0].war: field 武力 (war): \"x\" is not a whole number\n"
                 "ROW f.json:$[0]\n"
                 "f.json:$[0].number number/0 number=1\n"},
        JsonCase{"keys given twice whose values all fit, in records and in the opaque object",
                 R"([{"number": 1, "war": 4, "war": 5},
                     {"number": 2, "opaque": {"A6": "1234", "A6": "ab"}}])",
                 "ROW f.json:$[0]\n"
                 "f.json:$[0].number number/0 number=1\n"
                 "f.json:$[0].war war/0 war=5\n"
                 "ROW f.json:$[1]\n"
                 "f.json:$[1].number number/0 number=2\n"
                 "f.json:$[1].opaque.A6 opaqueA6/0 opaqueA6=ab\n"},
        JsonCase{"the opaque object given twice",
                 R"([{"number": 1, "opaque": {"A0": 5}, "opaque": {"A6": "1234", "A6": "ab"}}])",
                 "ROW f.json:$[0]\n"
                 "f.json:$[0].number number/0 number=1\n"
                 "f.json:$[0].opaque.A6 opaqueA6/0 opaqueA6=ab\n"},
        JsonCase{"problems in the order of the keys' bytes",
                 R"([{"war": "x", "opaque": {"B8": 1, "A0": 2}, "age": "y", "number": 1}])",
                 "f.json:$[0].age: field 年齢 (age): \"y\" is not a whole number\n"
                 "f.json:$[0].opaque.A0: field opaqueA0: 2 is not a string\n"
                 "f.json:$[0].opaque.B8: field opaqueB8: 1 is not a string\n"
                 "f.json:$[0].war: field 武力 (war): \"x\" is not a whole number\n"
                 "ROW f.json:$[0]\n"
                 "f.json:$[0].number number/0 number=1\n"},
        JsonCase{"numbers as floats, and whole numbers past 64 bits",
                 R"([{"number": 1.0, "war": 5e1, "age": -0.5, "fame": 18446744073709551616,
                      "soldiers": 18446744073709551615, "charm": -9223372036854775808}])",
                 "f.json:$[0].age: field 年齢 (age): -0.5 is not a whole number\n"
                 "f.json:$[0].fame: field 勇名 (fame): 1.8446744073709552e+19 is not a whole "
                 "number\n"
                 "f.json:$[0].number: field number: 1.0 is not a whole number\n"
                 "f.json:$[0].war: field 武力 (war): 50.0 is not a whole number\n"
                 "ROW f.json:$[0]\n"
                 "f.json:$[0].charm charm/0 charm=-9223372036854775808\n"
                 "f.json:$[0].soldiers soldiers/0 soldiers=18446744073709551615\n"},
        JsonCase{"whole numbers of one to four digits",
                 R"([{"number": 999, "war": 1000, "age": 0, "charm": 9, "fame": 10,
                      "soldiers": 99, "intellect": 100, "politics": -1}])",
                 "ROW f.json:$[0]\n"
                 "f.json:$[0].age age/0 age=0\n"
                 "f.json:$[0].charm charm/0 charm=9\n"
                 "f.json:$[0].fame fame/0 fame=10\n"
                 "f.json:$[0].intellect intellect/0 intellect=100\n"
                 "f.json:$[0].number number/0 number=999\n"
                 "f.json:$[0].politics politics/0 politics=-1\n"
                 "f.json:$[0].soldiers soldiers/0 soldiers=99\n"
                 "f.json:$[0].war war/0 war=1000\n"},
        JsonCase{"other types where a number, a boolean or a string goes",
                 R"([{"number": 1, "empty": "false", "war": true, "age": null,
                      "nameKanji": 7, "fame": {"a": [1, {}], "b": "\u00e9\n"}}])",
                 "f.json:$[0].age: field 年齢 (age): null is not a whole number\n"
                 "f.json:$[0].empty: field empty: \"false\" is not true or false\n"
                 "f.json:$[0].fame: field 勇名 (fame): {\"a\":[1,{}],\"b\":\"é\\n\"} is not a "
                 "whole number\n"
                 "f.json:$[0].nameKanji: field 名前(漢) (nameKanji): 7 is not a string\n"
                 "f.json:$[0].war: field 武力 (war): true is not a whole number\n"
                 "ROW f.json:$[0]\n"
                 "f.json:$[0].number number/0 number=1\n"},
        JsonCase{"deep nesting in a value and as a record",
                 R"([{"number": 1, "war": )" + kDeep + "}, " + kDeep + "]",
                 "f.json:$[0].war: field 武力 (war): " + kDeep +
                     " is not a whole number\n"
                     "f.json:$[1]: a record is an object of fields\n"
                     "ROW f.json:$[0]\n"
                     "f.json:$[0].number number/0 number=1\n"},
        JsonCase{"nesting deeper than the parser's first try",
                 R"([{"number": 1, "war": )" + kDeeper + "}]",
                 "f.json:$[0].war: field 武力 (war): " + kDeeper +
                     " is not a whole number\n"
                     "ROW f.json:$[0]\n"
                     "f.json:$[0].number number/0 number=1\n"},
        JsonCase{"a byte-order mark before the array", "\xEF\xBB\xBF[{\"number\": 1}]",
                 "ROW f.json:$[0]\n"
                 "f.json:$[0].number number/0 number=1\n"},
        JsonCase{
            "escapes in keys and strings",
            R"([{"num\u0062er": 1, "nameKanji": "\u6b66\u5c06", "opaque": {"A\u0030": "0A"}}])",
            "ROW f.json:$[0]\n"
            "f.json:$[0].nameKanji nameKanji/0 nameKanji=武将\n"
            "f.json:$[0].number number/0 number=1\n"
            "f.json:$[0].opaque.A0 opaqueA0/0 opaqueA0=0A\n"},
        JsonCase{"the places of array items",
                 R"([{"number": 1, "skills": ["", 5, "火計", "", "", ""], "skillCodes": [1, 2],
                      "formations": ["無陣", "a b"]},
                     {"number": 2, "formations": ["無陣", "錐行"], "skillCodes": [1, 2, 3, 4, 5, 255]}])",
                 "f.json:$[0].formations[1]: field 陣形 (formations): \"a b\" is not a formation "
                 "name\n"
                 "f.json:$[0].skillCodes: field 技能 (skillCodes): [1,2] is not an array of six\n"
                 "f.json:$[0].skills[1]: field 技能 (skills): 5 is not a string\n"
                 "ROW f.json:$[0]\n"
                 "f.json:$[0].number number/0 number=1\n"
                 "f.json:$[0].skills[0] skills/0 skills=\n"
                 "f.json:$[0].skills[2] skills/2 skills=火計\n"
                 "f.json:$[0].skills[3] skills/3 skills=\n"
                 "f.json:$[0].skills[4] skills/4 skills=\n"
                 "f.json:$[0].skills[5] skills/5 skills=\n"
                 "ROW f.json:$[1]\n"
                 "f.json:$[1].formations formations/0 formations=無陣 錐行\n"
                 "f.json:$[1].number number/0 number=2\n"
                 "f.json:$[1].skillCodes[0] skillCodes/0 skillCodes=1\n"
                 "f.json:$[1].skillCodes[1] skillCodes/1 skillCodes=2\n"
                 "f.json:$[1].skillCodes[2] skillCodes/2 skillCodes=3\n"
                 "f.json:$[1].skillCodes[3] skillCodes/3 skillCodes=4\n"
                 "f.json:$[1].skillCodes[4] skillCodes/4 skillCodes=5\n"
                 "f.json:$[1].skillCodes[5] skillCodes/5 skillCodes=255\n"},
        JsonCase{"more formation names than there are formations",
                 R"([{"number": 1, "formations": ["a", "b", "c", "d", "e", "f", "g", "h", "i",
                                                  "j", "k", "l", "m", "n"]}])",
                 "ROW f.json:$[0]\n"
                 "f.json:$[0].formations formations/0 formations=a b c d e f g h i j k l m n\n"
                 "f.json:$[0].number number/0 number=1\n"},
        JsonCase{"lists with other things among their items",
                 R"([{"number": 1, "skills": ["", ["x"], "", "", "", {}], "formations": [],
                      "skillCodes": [-1, 2, "3", 4, 5, 6.5]},
                     {"number": 2, "skillCodes": [1, 2, 3], "formations": ["無陣", 5, [1]],
                      "skills": ["", "", "", "", "", "", ""]}])",
                 "f.json:$[0].skillCodes[2]: field 技能 (skillCodes): \"3\" is not a whole number\n"
                 "f.json:$[0].skillCodes[5]: field 技能 (skillCodes): 6.5 is not a whole number\n"
                 "f.json:$[0].skills[1]: field 技能 (skills): [\"x\"] is not a string\n"
                 "f.json:$[0].skills[5]: field 技能 (skills): {} is not a string\n"
                 "f.json:$[1].formations[1]: field 陣形 (formations): 5 is not a string\n"
                 "f.json:$[1].skillCodes: field 技能 (skillCodes): [1,2,3] is not an array of six\n"
                 "f.json:$[1].skills: field 技能 (skills): [\"\",\"\",\"\",\"\",\"\",\"\",\"\"] is "
                 "not an array of six\n"
                 "ROW f.json:$[0]\n"
                 "f.json:$[0].formations formations/0 formations=\n"
                 "f.json:$[0].number number/0 number=1\n"
                 "f.json:$[0].skillCodes[0] skillCodes/0 skillCodes=-1\n"
                 "f.json:$[0].skillCodes[1] skillCodes/1 skillCodes=2\n"
                 "f.json:$[0].skillCodes[3] skillCodes/3 skillCodes=4\n"
                 "f.json:$[0].skillCodes[4] skillCodes/4 skillCodes=5\n"
                 "f.json:$[0].skills[0] skills/0 skills=\n"
                 "f.json:$[0].skills[2] skills/2 skills=\n"
                 "f.json:$[0].skills[3] skills/3 skills=\n"
                 "f.json:$[0].skills[4] skills/4 skills=\n"
                 "ROW f.json:$[1]\n"
                 "f.json:$[1].number number/0 number=2\n"},
        JsonCase{"unknown, ignored and misplaced keys",
                 R"([{"number": 1, "parents": [1, {"x": 2}], "skill3": "x", "opaqueA0": "00",
                      "opaque": {"Z9": "00", "nameKanjiBytes": "00"}, "nameKanjiBytes": ""},
                     {"opaque": [1, {"a": null}]}])",
                 "f.json:$[0].opaque.Z9: unknown key \"Z9\"\n"
                 "f.json:$[0].opaque.nameKanjiBytes: unknown key \"nameKanjiBytes\"\n"
                 "f.json:$[0].opaqueA0: unknown key \"opaqueA0\"\n"
                 "f.json:$[0].skill3: unknown key \"skill3\"\n"
                 "f.json:$[1].opaque: [1,{\"a\":null}] is not an object of hex strings\n"
                 "ROW f.json:$[0]\n"
                 "f.json:$[0].number number/0 number=1\n"
                 "ROW f.json:$[1]\n"},
        JsonCase{"records that are not objects", R"([5, null, "x", [], {"number": 2}])",
                 "f.json:$[0]: a record is an object of fields\n"
                 "f.json:$[1]: a record is an object of fields\n"
                 "f.json:$[2]: a record is an object of fields\n"
                 "f.json:$[3]: a record is an object of fields\n"
                 "ROW f.json:$[4]\n"
                 "f.json:$[4].number number/0 number=2\n"},
        JsonCase{"no array of records", R"({"number": 1})",
                 "f.json: not an array of records as --dump=json writes\n"},
        JsonCase{"a lone number", "5", "f.json: not an array of records as --dump=json writes\n"},
        JsonCase{"no text", "",
                 "f.json:1: not valid JSON: syntax error while parsing value - "
                 "unexpected end of input; expected '[', '{', or a literal\n"},
        JsonCase{"cut off after a value", "[{\"number\": 1,\n \"war\": 5",
                 "f.json:2: not valid JSON: syntax error while parsing object - unexpected end of "
                 "input; expected '}'\n"},
        JsonCase{"cut off after a key", "[{\"number\": 1, \"war\"",
                 "f.json:1: not valid JSON: syntax error while parsing object separator - "
                 "unexpected end of input; expected ':'\n"},
        JsonCase{"cut off inside a string", "[{\"number\": 1, \"nameKanji\": \"武",
                 "f.json:1: not valid JSON: syntax error while parsing value - invalid string: "
                 "missing closing quote; last read: '\"武'\n"},
        JsonCase{"a flaw after the problems of earlier records",
                 "[{\"war\": \"x\"},\n{\"number\": 2},\n{\"war\": }]",
                 "f.json:3: not valid JSON: syntax error while parsing value - unexpected '}'; "
                 "expected '[', '{', or a literal\n"},
        JsonCase{"a number past a float's range", "[{\"number\": 1,\n \"war\": 1e999}]",
                 "f.json: not valid JSON: number overflow parsing '1e999'\n"},
        JsonCase{"text after the array", "[{\"number\": 1}] x",
                 "f.json:1: not valid JSON: syntax error while parsing value - invalid literal; "
                 "last read: '1}] x'; expected end of input\n"}));

}  // namespace
