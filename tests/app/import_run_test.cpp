// The --import and --set run on small data files: a table of invalid inputs
// with their exact messages and nothing written; what each kind of edit
// changes, as the change lines and a dump afterwards show it; --dry-run;
// the options that do not go together.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/dump_mode.h"
#include "app/import_mode.h"
#include "app/options.h"
#include "console/sjis.h"
#include "data/layout.h"
#include "data/record.h"
#include "support/data_files.h"
#include "support/session.h"
#include "support/temp_dir.h"

namespace {

// The outcome of one run as its user would meet it. The tests compare out and err as whole
// strings, so an extra or missing line in either one fails them.
struct ImportRun {
  int exitCode;
  // Change lines and the closing count line. A run refused for its data leaves this empty and puts
  // its problems in err.
  std::string out;
  std::string err;
};

// Calls runImport in the test's own process, with string streams in place of the terminal. The
// input is what --import=- reads as standard input; a run that takes its edits from --set or from
// a named file leaves it empty.
ImportRun runWith(const std::vector<std::string>& arguments, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int code = runImport(arguments, in, out, err);
  return {code, out.str(), err.str()};
}

// A data file of kBaseFileEnd zero bytes with the records placed in it from entry 1 on. The zeros
// after them matter: an append to such an entry starts from sexCode 0 and parentFaceNo 0, and
// those show up as the old values in the expected change lines.
std::string baseFile(const std::vector<CharacterRecord>& records) {
  return withRecords(std::string(kBaseFileEnd, '\0'), baseLayout(), records);
}

// 武将 (face 3,2), 関羽 (face 5,2, child of 武将), 張飛 (face 250,1); the
// rest empty, all bytes 0. b.q8 holds one record for side 2, then an empty
// entry whose bytes a game left: values that the editor never gives.
class ImportTest : public testing::Test {
 protected:
  // GoogleTest builds the fixture anew for each test, so both files start from these values
  // however an earlier test changed them. Many expected messages quote the values (war 80, face 3,
  // formation bits 3), so a change here has to be carried into the case tables.
  void SetUp() override {
    CharacterRecord first = makeRecord("武将", "ぶしょう");
    first.war = 80;
    // Given without a bank, because makeRecord already leaves it at 2; the case that sets face 250
    // shows this with its line "2 → 1".
    first.faceNo = 3;
    first.sexCode = 0x01;
    // Bits 0 and 1, which the messages print as "3 無陣 錐行".
    first.formations = 0x0003;
    CharacterRecord second = makeRecord("関羽");
    second.faceNo = 5;
    // A record names its parent by face number and bank, not by record number, and 3,2 is the face
    // of record 1. Giving record 1 another face therefore leaves record 2 without parents in the
    // dump, which one of the Edit cases checks.
    second.parentFaceNo = 3;
    second.parentFaceBank = 2;
    CharacterRecord third = makeRecord("張飛");
    // Face 250 goes with bank 1, while faces such as 3, 7 and 43 go with bank 2. Having one record
    // in bank 1 lets the tests see the bank change along with a face or a parent.
    third.faceNo = 250;
    third.faceBank = 1;
    // This is side 1, which a run loads without being told; b.q8 is loaded as side 2 only when the
    // arguments name it.
    writeFileBytes("kvdata.q8", baseFile({first, second, third}));
    // With no name the entry counts as not in use, so naming it makes a new record. Its leftovers
    // then break six rules: sex 187, compatibility 151, skill 82, formation bits 8193, face 43
    // with bank 1 instead of 2, and parent 97,2 that nobody has. The case that gives it a name
    // alone expects exactly these six problems.
    CharacterRecord left = makeRecord("");
    left.sexCode = 187;
    left.compatibility = 151;
    left.skills[1] = 82;
    left.faceNo = 43;
    left.faceBank = 1;
    // Within the range for a face number, and with a valid bank, so it is refused only because no
    // record in use on side 2 has this face.
    left.parentFaceNo = 97;
    left.parentFaceBank = 2;
    left.formations = 0x2001;  // 無陣 and a bit past the formation menu's
    // The leftover entry is the second one, directly after the one record in use. That is where an
    // append to side 2 lands, whether the edit calls it number 2 or number 5.
    writeFileBytes("b.q8", baseFile({makeRecord("曹操"), left}));
  }

  // Every file of the directory with its bytes.
  static std::map<std::string, std::string> files() {
    // The map sorts by file name, so two snapshots compare equal whatever order the directory is
    // listed in. Names and bytes both count: a new backup or a temporary file left behind makes a
    // difference just as a changed byte does.
    std::map<std::string, std::string> all;
    // Each entry is read as a file, so a test that makes a folder must take its last snapshot
    // before that.
    for (const auto& entry : std::filesystem::directory_iterator("."))
      all[entry.path().filename().string()] = readFileBytes(entry.path().string());
    return all;
  }

  // The JSON dump of the records in use, for a look at what was saved.
  static nlohmann::json dumped(std::vector<std::string> arguments = {}) {
    // The arguments are a copy, so adding the option does not touch the caller's list. A caller
    // that wants side 2 as well passes b.q8 here.
    arguments.push_back("--dump=json");
    std::ostringstream out, err;
    // An EXPECT and not an ASSERT, because GoogleTest's ASSERT macros return without a value and
    // cannot be used in a function that returns one.
    EXPECT_EQ(runDump(arguments, out, err), 0) << err.str();
    // Parsing text that is not JSON throws, which GoogleTest reports as a failure of the test that
    // called.
    return nlohmann::json::parse(out.str());
  }

  // The tests use plain relative names and list ".", so they depend on this directory. As a member
  // it is constructed before SetUp writes the files and destroyed after the test body is done.
  TempDir dir;
};

// One refused input: either the text of an import file, or --set arguments, or both together.
struct InvalidCase {
  // A sentence for the failure message. It contains spaces, which a GoogleTest test name cannot,
  // so the cases themselves run under their index.
  std::string what;
  std::string file;  // written as in.csv or in.json; empty: none
  // The --import option is not listed here: the test adds it after these once it has written the
  // file.
  std::vector<std::string> arguments;
  std::string err;  // every line
};

// Without this GoogleTest would show a failing case as a dump of its bytes. It is found by
// argument-dependent lookup, so it has to stay in the namespace of InvalidCase.
void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.what; }

// Takes WithParamInterface and not TestWithParam, since ImportTest already derives from
// testing::Test and a second copy of that base would make the class ambiguous.
class InvalidInput : public ImportTest, public testing::WithParamInterface<InvalidCase> {};

// Each refused input is checked in four ways: the exit code, the full error text, an empty
// standard output and an unchanged directory. Together they show that a run with one bad value
// does not save the good ones beside it.
TEST_P(InvalidInput, IsToldExactlyAndNothingIsWritten) {
  const InvalidCase& c = GetParam();
  std::vector<std::string> arguments = c.arguments;
  // A case without file text works through its --set arguments alone and gets no --import option.
  if (!c.file.empty()) {
    // The importer takes the format from the file's extension, so the name has to fit the content.
    // Text starting with "[" or "{" is JSON; the CSV cases start with a header such as
    // "number,war".
    const std::string name = c.file[0] == '[' || c.file[0] == '{' ? "in.json" : "in.csv";
    writeFileBytes(name, c.file);
    // This puts --import after a case's --set, yet the expected text lists the file's problems
    // first: in "every problem of a file, in its order" the --set=3.charm=300 line comes last. The
    // report does not follow the order of the arguments.
    arguments.push_back("--import=" + name);
  }
  // Taken after the input file is written; taken earlier, the snapshot would lack in.csv or
  // in.json and the comparison at the end would fail.
  const auto before = files();
  const ImportRun run = runWith(arguments);
  EXPECT_EQ(run.exitCode, kDataErrorExitCode);
  EXPECT_EQ(run.err, c.err);
  // No change line appears even for a row that was fine, such as the first of two rows for the
  // same record.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(files(), before);
}

// The error text for a single problem, with the closing line in the singular. Cases with more
// problems spell out the whole text, ending in a line such as "rosteredit: 6 problems; nothing was
// written".
std::string oneProblem(const std::string& line) {
  return line + "\nrosteredit: 1 problem; nothing was written\n";
}

// A CSV that sets one column of record 1.
InvalidCase outOfRange(const char* column, const char* value, const char* name, const char* range) {
  return {std::string(column) + " " + value,
          std::string("number,") + column + "\n1," + value + "\n",
          {},
          oneProblem(std::string("in.csv:2: field ") + name + ": " + value + " is out of range (" +
                     range + ")")};
}

// Most limits are tried one step outside, such as 150 for 0 to 149, and gaps are tried too: face
// 221 lies between 220 and 250, sex code 64 between 63 and 65. The large numbers would pass if cut
// to 32 bits: 4294967396 is 2^32 + 100 and would become 100, and 4294967295 would become age -1.
// The last --set value, -10 times 2^64, does not fit in 64 bits either.
INSTANTIATE_TEST_SUITE_P(
    FieldsOutOfRange, InvalidInput,
    testing::Values(
        outOfRange("compatibility", "150", "相性 (compatibility)", "0 to 149"),
        outOfRange("soldiers", "20000", "兵士 (soldiers)", "0 to 19999"),
        outOfRange("war", "256", "武力 (war)", "0 to 255"),
        outOfRange("intellect", "-1", "知力 (intellect)", "0 to 255"),
        outOfRange("politics", "300", "政治 (politics)", "0 to 255"),
        outOfRange("charm", "99999999999999999999", "魅力 (charm)", "0 to 255"),
        outOfRange("fame", "10000", "勇名 (fame)", "0 to 9999"),
        outOfRange("age", "85", "年齢 (age)", "-170 to 84"),
        outOfRange("age", "-171", "年齢 (age)", "-170 to 84"),
        outOfRange("acquisitionType", "16", "能力習得タイプ (acquisitionType)", "0 to 15"),
        outOfRange("faceNo", "221", "顔 (faceNo)", "0 to 220 or 250 to 255"),
        outOfRange("faceBank", "3", "顔 (faceBank)", "1 to 2"),
        outOfRange("parentFaceNo", "249", "親 (parentFaceNo)", "0 to 220 or 250 to 255"),
        outOfRange("parentFaceBank", "0", "親 (parentFaceBank)", "1 to 2 or 255"),
        outOfRange("sexCode", "64", "性別 (sexCode)", "1 to 63 or 65 to 127"),
        outOfRange("sexCode", "128", "性別 (sexCode)", "1 to 63 or 65 to 127"),
        outOfRange("formationBits", "8192", "陣形 (formationBits)", "0 to 8191"),
        // 2^32 and more past a value the field takes, which an int would
        // wrap around to it.
        outOfRange("compatibility", "4294967396", "相性 (compatibility)", "0 to 149"),
        outOfRange("soldiers", "4294967396", "兵士 (soldiers)", "0 to 19999"),
        outOfRange("fame", "4294967396", "勇名 (fame)", "0 to 9999"),
        outOfRange("war", "4294967396", "武力 (war)", "0 to 255"),
        outOfRange("intellect", "-4294967196", "知力 (intellect)", "0 to 255"),
        outOfRange("politics", "8589934692", "政治 (politics)", "0 to 255"),
        outOfRange("charm", "4294967396", "魅力 (charm)", "0 to 255"),
        outOfRange("age", "4294967295", "年齢 (age)", "-170 to 84"),
        outOfRange("acquisitionType", "4294967297", "能力習得タイプ (acquisitionType)", "0 to 15"),
        outOfRange("faceNo", "4294967299", "顔 (faceNo)", "0 to 220 or 250 to 255"),
        outOfRange("faceBank", "4294967298", "顔 (faceBank)", "1 to 2"),
        outOfRange("parentFaceNo", "4294967299", "親 (parentFaceNo)", "0 to 220 or 250 to 255"),
        outOfRange("parentFaceBank", "4294967298", "親 (parentFaceBank)", "1 to 2 or 255"),
        outOfRange("sexCode", "4294967297", "性別 (sexCode)", "1 to 63 or 65 to 127"),
        outOfRange("formationBits", "4294967296", "陣形 (formationBits)", "0 to 8191"),
        InvalidCase{"a skill code 2^32 past one",
                    "number,skillCodes\n1,4294967297 255 255 255 255 255\n",
                    {},
                    oneProblem("in.csv:2: field 技能 (skillCodes): 4294967297 is out of range (0 "
                               "to 31 or 255)")},
        InvalidCase{"a JSON number 2^32 past one",
                    R"([{"number": 1, "soldiers": 4294967396}])",
                    {},
                    oneProblem("in.json:$[0].soldiers: field 兵士 (soldiers): 4294967396 is out "
                               "of range (0 to 19999)")},
        InvalidCase{"a --set number 2^32 past one",
                    "",
                    {"--set=1.war=4294967396"},
                    oneProblem("--set=1.war=4294967396: field 武力 (war): 4294967396 is out of "
                               "range (0 to 255)")},
        InvalidCase{"a --set number past 64 bits",
                    "",
                    {"--set=1.age=-184467440737095516160"},
                    oneProblem("--set=1.age=-184467440737095516160: field 年齢 (age): "
                               "-184467440737095516160 is out of range (-170 to 84)")}));

// Positions are part of what is tested: a line for CSV, a path such as $[0].opaque.A1 for JSON,
// the argument itself for --set. Name lengths are counted as stored: ｱｲｳｴｵｶｷｸｹ takes nine of the
// ten half-width places, and ガ needs two more, the kana and its voicing mark, so it is refused.
// Where a field can be given in two forms, such as sex and sexCode, both may be present but must
// agree.
INSTANTIATE_TEST_SUITE_P(
    Files, InvalidInput,
    testing::Values(
        InvalidCase{"a skill code out of range",
                    "number,skillCodes\n1,255 255 32 255 255 255\n",
                    {},
                    oneProblem("in.csv:2: field 技能 (skillCodes): 32 is out of range (0 to 31 "
                               "or 255)")},
        InvalidCase{"bad hex",
                    "number,opaqueA0\n1,12345G78\n",
                    {},
                    oneProblem("in.csv:2: field opaqueA0: \"12345G78\" is not 4 bytes in hex")},
        InvalidCase{"hex of the wrong length in a spreadsheet's wrapping",
                    "number,opaqueB8\n1,\"=\"\"123\"\"\"\n",
                    {},
                    oneProblem("in.csv:2: field opaqueB8: \"123\" is not 1 byte in hex")},
        InvalidCase{"an unknown column",
                    "number,warr\n1,5\n",
                    {},
                    oneProblem("in.csv:1: unknown column \"warr\"")},
        InvalidCase{"an unknown key",
                    R"([{"number": 1, "opaque": {"A1": "00"}}])",
                    {},
                    oneProblem("in.json:$[0].opaque.A1: unknown key \"A1\"")},
        InvalidCase{"opaque bytes outside their object",
                    R"([{"number": 1, "opaque": {"A0": "00000000"}, "opaqueA0": "00000000"}])",
                    {},
                    oneProblem("in.json:$[0].opaqueA0: unknown key \"opaqueA0\"")},
        InvalidCase{"a name without a Shift-JIS form",
                    "number,nameKanji\n1,\xF0\x9F\x98\x80\n",
                    {},
                    oneProblem("in.csv:2: field 名前(漢) (nameKanji): \"U+1F600\" has no "
                               "Shift-JIS form")},
        InvalidCase{"a kanji name too long",
                    "number,nameKanji\n1,関羽関羽関羽\n",
                    {},
                    oneProblem("in.csv:2: field 名前(漢) (nameKanji): \"関\" does not fit: 4 "
                               "double-byte at most")},
        InvalidCase{"a kana name too long",
                    "number,nameKana\n1,ｱｲｳｴｵｶｷｸｹｺｻ\n",
                    {},
                    oneProblem("in.csv:2: field 名前(仮) (nameKana): \"ｻ\" does not fit: 10 "
                               "half-width at most")},
        InvalidCase{"a kana name whose last voiced kana leaves no room for its mark",
                    R"([{"number": 1, "nameKana": "ｱｲｳｴｵｶｷｸｹガ"}])",
                    {},
                    oneProblem("in.json:$[0].nameKana: field 名前(仮) (nameKana): \"ガ\" does "
                               "not fit: 10 half-width at most")},
        InvalidCase{"a kanji in the kana name",
                    "",
                    {"--set=1.nameKana=漢字"},
                    oneProblem("--set=1.nameKana=漢字: field 名前(仮) (nameKana): \"漢\" has no "
                               "half-width katakana form")},
        InvalidCase{"a letter in the kanji name",
                    "",
                    {"--set=2.nameKanji=ABCD"},
                    oneProblem("--set=2.nameKanji=ABCD: field 名前(漢) (nameKanji): \"A\" is not "
                               "a double-byte character")},
        InvalidCase{"half-width kana in the kanji name",
                    "number,nameKanji\n3,張ｱｲｳ\n",
                    {},
                    oneProblem("in.csv:2: field 名前(漢) (nameKanji): \"ｱ\" is not a double-byte "
                               "character")},
        InvalidCase{
            "a name with a control character",
            R"([{"number": 1, "nameKanji": "A\tB"}])",
            {},
            oneProblem("in.json:$[0].nameKanji: field 名前(漢) (nameKanji): \"A\\tB\" would "
                       "not read back as written (a control character, a blank at the end "
                       "or a character the roster cannot show); give its bytes in hex "
                       "instead")},
        InvalidCase{"an entry in use without a name",
                    "number,nameKanji\n1,\n",
                    {},
                    oneProblem("in.csv:2: field 名前(漢) (nameKanji): an entry in use needs a "
                               "name; mark the record empty to delete it")},
        InvalidCase{
            "an empty entry put in use by its name alone",
            "",
            {"b.q8", "--set=2:2.nameKanji=新人"},
            "--set=2:2.nameKanji=新人: field 性別 (sexCode): 187 is out of range (1 to 63 "
            "or 65 to 127); a new record must hold values the editor accepts in every "
            "field, given or not\n"
            "--set=2:2.nameKanji=新人: field 相性 (compatibility): 151 is out of range (0 "
            "to 149)\n"
            "--set=2:2.nameKanji=新人: field 技能 (skillCodes): 82 is out of range (0 to 31 "
            "or 255)\n"
            "--set=2:2.nameKanji=新人: field 陣形 (formationBits): 8193 is out of range (0 "
            "to 8191)\n"
            "--set=2:2.nameKanji=新人: field 顔 (faceBank): 1 is not the bank of face 43 "
            "(2)\n"
            "--set=2:2.nameKanji=新人: field 親 (parentFaceNo): face 97,2 is the face of no "
            "record in use on side 2 (255,255 for none)\n"
            "rosteredit: 6 problems; nothing was written\n"},
        InvalidCase{"an empty entry's values given back with a name",
                    R"([{"side": 2, "number": 5, "nameKanji": "新人", "sexCode": 187,
                         "skillCodes": [255, 255, 255, 255, 255, 255], "faceNo": 7,
                         "parentFaceNo": 255, "formations": ["無陣"]}])",
                    {"b.q8"},
                    "in.json:$[0].sexCode: field 性別 (sexCode): 187 is out of range (1 to 63 or "
                    "65 to 127); a new record must hold values the editor accepts in every field, "
                    "given or not\n"
                    "in.json:$[0]: field 相性 (compatibility): 151 is out of range (0 to 149)\n"
                    "rosteredit: 2 problems; nothing was written\n"},
        InvalidCase{"an empty entry given values but no name",
                    "",
                    {"b.q8", "--set=2:2.war=5"},
                    oneProblem("--set=2:2.war=5: an entry in use needs a name; mark the record "
                               "empty to delete it")},
        InvalidCase{"a record number out of range",
                    "number,war\n101,5\n",
                    {},
                    oneProblem("in.csv:2: field number: 101 is out of range (1 to 100)")},
        InvalidCase{"a side that is not loaded",
                    "side,number,war\n2,1,5\n",
                    {},
                    oneProblem("in.csv:2: field side: side 2 is not loaded: no second file was "
                               "named")},
        InvalidCase{"a record given twice",
                    "number,war\n1,5\n1,6\n",
                    {},
                    oneProblem("in.csv:3: side 1 #1 is given twice (first at in.csv:2)")},
        // Keys before the row's fields, and after one.
        InvalidCase{"empty neither true nor false, the record named first",
                    "number,empty,war\n1,maybe,5\n",
                    {},
                    oneProblem("in.csv:2: field empty: \"maybe\" is neither true nor false")},
        InvalidCase{"empty neither true nor false, the record named after a field",
                    "war,number,empty\n5,1,yes\n",
                    {},
                    oneProblem("in.csv:2: field empty: \"yes\" is neither true nor false")},
        InvalidCase{"a truncated JSON",
                    R"([{"number": 1, "war": 5)",
                    {},
                    oneProblem("in.json:1: not valid JSON: syntax error while parsing object - "
                               "unexpected end of input; expected '}'")},
        InvalidCase{"a CSV row with too few fields",
                    "number,war\n1\n",
                    {},
                    oneProblem("in.csv:2: the row has 1 field, the header 2")},
        InvalidCase{"a CSV row with too many fields: its codes are not read",
                    "number,skillCodes,war\n1,1 2,5,6\n",
                    {},
                    oneProblem("in.csv:2: the row has 4 fields, the header 3")},
        InvalidCase{"codes of the wrong count: the row's values after them still checked",
                    "number,skillCodes,war\n1,1 2 3 4 5 6 7,500\n2,1 2\n",
                    {},
                    "in.csv:2: field 技能 (skillCodes): \"1 2 3 4 5 6 7\" holds 7 codes, six "
                    "needed\n"
                    "in.csv:3: the row has 2 fields, the header 3\n"
                    "in.csv:2: field 武力 (war): 500 is out of range (0 to 255)\n"
                    "rosteredit: 3 problems; nothing was written\n"},
        InvalidCase{
            "codes of the wrong count among runs of spaces, far from the text's end",
            "number,skillCodes,war\n1,  1  2 3 4 5 6 7 ,500\n" + std::string(40, ',') + "\n",
            {},
            "in.csv:2: field 技能 (skillCodes): \"  1  2 3 4 5 6 7 \" holds 7 codes, six "
            "needed\n"
            "in.csv:2: field 武力 (war): 500 is out of range (0 to 255)\n"
            "rosteredit: 2 problems; nothing was written\n"},
        InvalidCase{"rows of empty cells, quoted ones among them, passed over",
                    "number,war\n\"\",\n,\"\"\n101,5\n",
                    {},
                    oneProblem("in.csv:4: field number: 101 is out of range (1 to 100)")},
        InvalidCase{"an unclosed quote",
                    "number,nameKanji\n1,\"関羽\n",
                    {},
                    oneProblem("in.csv:2: a quoted field that is never closed")},
        InvalidCase{"a flaw of the text after rows with problems: the flaw alone",
                    "number,war,skillCodes\n1,5\n2,5,1 2\n3,\"5\"x,\n",
                    {},
                    oneProblem("in.csv:4: text after the closing quote of a field")},
        InvalidCase{"a flaw of the text after a wrong header: the flaw alone",
                    "numbr,warr\n1,2\n3,\"4\n",
                    {},
                    oneProblem("in.csv:3: a quoted field that is never closed")},
        InvalidCase{"a CSV saved in Shift-JIS",
                    "number,nameKanji\n1,\x8A\xD6\n",
                    {},
                    oneProblem("in.csv:2: the text is not UTF-8 (a spreadsheet must save it as CSV "
                               "UTF-8)")},
        InvalidCase{"a number of the wrong JSON type",
                    R"([{"number": 1, "war": "80"}])",
                    {},
                    oneProblem("in.json:$[0].war: field 武力 (war): \"80\" is not a whole number")},
        InvalidCase{
            "sex words and code that disagree",
            "number,sex,sexCode\n1,female,1\n",
            {},
            oneProblem("in.csv:2: field 性別 (sex): \"female\" is not what sexCode gives (1 "
                       "male); change both, or give one of them")},
        InvalidCase{"skill names and codes that disagree",
                    R"([{"number": 1, "skills": ["火計", "", "", "", "", ""],
                         "skillCodes": [255, 255, 255, 255, 255, 255]}])",
                    {},
                    oneProblem("in.json:$[0].skills[0]: field 技能 (skills): \"火計\" is not what "
                               "skillCodes gives (255); change both, or give one of them")},
        InvalidCase{"formation names and bits that disagree",
                    "number,formations,formationBits\n1,無陣,3\n",
                    {},
                    oneProblem("in.csv:2: field 陣形 (formations): \"無陣\" is not what "
                               "formationBits gives (3 無陣 錐行); change both, or give one of "
                               "them")},
        InvalidCase{"a name's text and bytes that disagree",
                    "number,nameKanji,nameKanjiBytes\n1,関羽,95908FAB00000000\n",
                    {},
                    oneProblem("in.csv:2: field 名前(漢) (nameKanji): \"関羽\" is not what "
                               "nameKanjiBytes shows (\"武将\"); change both, or give one of "
                               "them")},
        InvalidCase{"a bank that is not the face's",
                    "number,faceBank\n1,1\n",
                    {},
                    oneProblem("in.csv:2: field 顔 (faceBank): 1 is not the bank of face 3 (2)")},
        InvalidCase{"a parent face that no record in use has",
                    "number,parentFaceNo\n1,7\n",
                    {},
                    oneProblem("in.csv:2: field 親 (parentFaceNo): face 7,2 is the face of no "
                               "record in use on side 1 (255,255 for none)")},
        InvalidCase{"an unknown --set field",
                    "",
                    {"--set=1.warr=5"},
                    oneProblem("--set=1.warr=5: no field \"warr\" that the import sets")},
        InvalidCase{"every problem of a file, in its order",
                    "number,war,nameKanji\n1,256,武将\n2,5,\n4,x,趙雲\n",
                    {"--set=3.charm=300"},
                    "in.csv:2: field 武力 (war): 256 is out of range (0 to 255)\n"
                    "in.csv:3: field 名前(漢) (nameKanji): an entry in use needs a name; mark the "
                    "record empty to delete it\n"
                    "in.csv:4: field 武力 (war): \"x\" is not a whole number\n"
                    "in.csv:4: field 性別 (sexCode): 0 is out of range (1 to 63 or 65 to 127); a "
                    "new record must hold values the editor accepts in every field, given or not\n"
                    "in.csv:4: field 親 (parentFaceBank): 0 is out of range (1 to 2 or 255)\n"
                    "in.csv:4: field 顔 (faceBank): 0 is out of range (1 to 2)\n"
                    "--set=3.charm=300: field 魅力 (charm): 300 is out of range (0 to 255)\n"
                    "rosteredit: 7 problems; nothing was written\n"}));

// One accepted edit, with the lines it prints and the values a dump shows afterwards.
struct EditCase {
  const char* what;
  std::vector<std::string> arguments;
  std::string input;  // standard input
  // Without their line ends, in the order printed, which need not be the order of the arguments:
  // the append gives the face before the parent, but the parent's lines come first.
  std::vector<std::string> changes;
  // In the dump afterwards: "N.KEY" (side 1) or "S:N.KEY" and the value.
  std::map<std::string, nlohmann::json> dumpedValues;
  // Counts records, not fields: an edit of a face changes number and bank, two lines, and is still
  // "1 changed". It is the last member so that a case can leave it out and get this default.
  const char* counts = "1 changed, 0 appended, 0 deleted";
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.what; }

// Built like InvalidInput, on the same two files, so the old values in the change lines are those
// that SetUp gave.
class Edit : public ImportTest, public testing::WithParamInterface<EditCase> {};

// Finds one value in the dump by its short address. "2:1.war" splits into side 2, number 1 and key
// war; "1.war" has no colon and means side 1. The key must be one that the dump writes, since
// nlohmann's operator[] on a const object requires the key to be there.
nlohmann::json valueIn(const nlohmann::json& records, const std::string& where) {
  const std::size_t colon = where.find(':');
  const int side = colon == std::string::npos ? 1 : std::stoi(where.substr(0, colon));
  const std::string rest = colon == std::string::npos ? where : where.substr(colon + 1);
  const int number = std::stoi(rest.substr(0, rest.find('.')));
  const std::string key = rest.substr(rest.find('.') + 1);
  // Searches by side and number instead of using an index, because the dump holds the records of
  // both sides in one array.
  for (const auto& record : records)
    if (record["side"] == side && record["number"] == number) return record[key];
  // A null tells that no such record is in use. The delete case relies on it: with record 2 gone,
  // 張飛 moves from 3 to 2 and "3.nameKanji" has to be null.
  return nullptr;
}

// Checks an edit twice: by what the run says it did, and by a separate dump that reads the saved
// file again.
TEST_P(Edit, ChangesWhatItSaysAndSaves) {
  const EditCase& c = GetParam();
  // Both files are read before the run, since the backup has to equal the one that is written and
  // the other has to stay as it was.
  const std::string oldBytes = readFileBytes("kvdata.q8");
  const std::string oldSecond = readFileBytes("b.q8");
  const ImportRun run = runWith(c.arguments, c.input);
  // Stops here on failure, with the error text, as the output and backup checks after it would
  // only add noise.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string expected;
  // The cases hold bare lines; the line ends are added here. For the first case the full output is
  // its war line and then "records 1 changed, 0 appended, 0 deleted; saved kvdata.q8".
  for (const std::string& line : c.changes) expected += line + "\n";
  // The side 2 case changes only b.q8: only the file whose records change
  // is written and gets a backup.
  const bool second =
      std::find(c.arguments.begin(), c.arguments.end(), "b.q8") != c.arguments.end();
  EXPECT_EQ(run.out,
            expected + "records " + c.counts + "; saved " + (second ? "b.q8" : "kvdata.q8") + "\n");
  EXPECT_EQ(run.err, "");
  // With b.q8 edited, kvdata.q8 is loaded too but has no change, so it must keep its bytes and get
  // no backup.
  if (second) {
    EXPECT_EQ(readFileBytes("kvdata.q8"), oldBytes);
    EXPECT_FALSE(fileExists("kvdata.bak"));
    EXPECT_EQ(readFileBytes("b.bak"), oldSecond);
  } else {
    // The backup holds the file as it was before the run, byte for byte, not the new content.
    EXPECT_EQ(readFileBytes("kvdata.bak"), oldBytes);
  }
  // b.q8 is named again here, because the dump would otherwise show side 1 alone and valueIn would
  // find nothing under "2:".
  const nlohmann::json records =
      dumped(second ? std::vector<std::string>{"b.q8"} : std::vector<std::string>{});
  for (const auto& [where, value] : c.dumpedValues)
    EXPECT_EQ(valueIn(records, where), value) << where;
}

// Some results need working out. Sex code 1 set to female becomes 65, the 64 added and the low
// bits kept. 鶴翼 無陣 replaces bits 3 by 17, that is 16 + 1, dropping 錐行. Number 50 is appended as
// #4, the first entry after the three in use. A record marked empty is deleted and its war=5 gives
// no line, and a --set of 7 beats the file's 90.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Edit,
    testing::Values(
        EditCase{"a number",
                 {"--set=1.war=100"},
                 "",
                 {"side 1 #1 武力 (war): 80 \u2192 100"},
                 {{"1.war", 100}, {"2.war", 0}}},
        EditCase{"a name by its text",
                 {"--set=1.nameKanji=趙雲"},
                 "",
                 {"side 1 #1 名前(漢) (nameKanji): \"武将\" \u2192 \"趙雲\""},
                 {{"1.nameKanji", "趙雲"}}},
        EditCase{"a kana name in hiragana is stored in half-width katakana",
                 {"--set=1.nameKana=がぎ"},
                 "",
                 {"side 1 #1 名前(仮) (nameKana): \"ぶしょう\" \u2192 \"ｶﾞｷﾞ\""},
                 {{"1.nameKana", "ｶﾞｷﾞ"}}},
        EditCase{"a name by its bytes",
                 {"--set=1.nameKanjiBytes=4120000000000000"},
                 "",
                 {"side 1 #1 名前(漢) (nameKanji): \"武将\" \u2192 \"A\" [4120000000000000]"},
                 {{"1.nameKanji", "A"}, {"1.nameKanjiBytes", "4120000000000000"}}},
        EditCase{"the sex by its word keeps the low bits",
                 {"--set=1.sex=female"},
                 "",
                 {"side 1 #1 性別 (sexCode): 1 male \u2192 65 female"},
                 {{"1.sex", "female"}, {"1.sexCode", 65}}},
        EditCase{"a skill by its name",
                 {"--set=1.skill2=火計"},
                 "",
                 {"side 1 #1 技能 (skill2): 255 \u2192 0 火計"},
                 {{"1.skillCodes", {255, 0, 255, 255, 255, 255}}}},
        EditCase{"formations by name replace the set",
                 {"--set=1.formations=鶴翼 無陣"},
                 "",
                 {"side 1 #1 陣形 (formationBits): 3 無陣 錐行 \u2192 17 無陣 鶴翼"},
                 {{"1.formationBits", 17}}},
        EditCase{"a face takes its bank along",
                 {"--set=1.faceNo=250"},
                 "",
                 {"side 1 #1 顔 (faceNo): 3 \u2192 250", "side 1 #1 顔 (faceBank): 2 \u2192 1"},
                 {{"1.faceBank", 1}, {"2.parents", nlohmann::json::array()}}},
        EditCase{"a parent by another record's face",
                 {"--set=2.parentFaceNo=250"},
                 "",
                 {"side 1 #2 親 (parentFaceNo): 3 \u2192 250",
                  "side 1 #2 親 (parentFaceBank): 2 \u2192 1"},
                 {{"2.parents", {3}}}},
        EditCase{"the age",
                 {"--set=3.age=-5"},
                 "",
                 {"side 1 #3 年齢 (age): 20 \u2192 -5"},
                 {{"3.age", -5}}},
        EditCase{"opaque bytes from a spreadsheet's CSV",
                 {"--import=-", "--import-format=csv"},
                 "\xEF\xBB\xBFnumber,opaqueA0,war\r\n1,\"=\"\"0A0B0C0D\"\"\",80\r\n",
                 {"side 1 #1 opaqueA0: 00000000 \u2192 0A0B0C0D"},
                 {{"1.opaque",
                   {{"A0", "0A0B0C0D"},
                    {"A6", "0000"},
                    {"A10", "00"},
                    {"A11", "00"},
                    {"A16", "000000000000"},
                    {"A22", "00"},
                    {"A23", "0000000000000000"},
                    {"B8", "00"},
                    {"B19", "00"},
                    {"B22", "00"},
                    {"B34", "00"}}}}},
        // Far enough from the text's end for the codes to be split from the
        // bits of their spaces: a row of empty cells comes after them.
        EditCase{"codes among runs of spaces",
                 {"--import=-", "--import-format=csv"},
                 "number,skillCodes\n1,  255 0  255 255 255 1 \n" + std::string(40, ',') + "\n",
                 {"side 1 #1 技能 (skill2): 255 \u2192 0 火計",
                  "side 1 #1 技能 (skill6): 255 \u2192 1 混乱"},
                 {{"1.skillCodes", {255, 0, 255, 255, 255, 1}}}},
        EditCase{"a --set wins over the file's row",
                 {"--import=-", "--import-format=json", "--set=1.war=7"},
                 R"([{"number": 1, "war": 90, "charm": 0}])",
                 {"side 1 #1 武力 (war): 80 \u2192 7"},
                 {{"1.war", 7}}},
        EditCase{"side 2",
                 {"b.q8", "--set=2:1.war=9"},
                 "",
                 {"side 2 #1 武力 (war): 0 \u2192 9"},
                 {{"2:1.war", 9}, {"1.war", 80}}},
        EditCase{"a delete",
                 {"--set=2.empty=true", "--set=2.war=5"},
                 "",
                 {"side 1 #2 deleted (\"関羽\"); the records after it move up"},
                 {{"2.nameKanji", "張飛"}, {"3.nameKanji", nullptr}},
                 "0 changed, 0 appended, 1 deleted"},
        // The entry's 0 bytes make no sex, bank or parent that the editor
        // gives: the sex word, the face and the parent set them.
        EditCase{"an append",
                 {"--set=50.nameKanji=趙雲", "--set=50.sex=male", "--set=50.faceNo=7",
                  "--set=50.parentFaceNo=255"},
                 "",
                 {"side 1 #4 appended (--set=50.nameKanji=趙雲)",
                  "side 1 #4 名前(漢) (nameKanji): \"\" \u2192 \"趙雲\"",
                  "side 1 #4 性別 (sexCode): 0 male \u2192 1 male",
                  "side 1 #4 親 (parentFaceNo): 0 \u2192 255",
                  "side 1 #4 親 (parentFaceBank): 0 \u2192 255",
                  "side 1 #4 顔 (faceNo): 0 \u2192 7", "side 1 #4 顔 (faceBank): 0 \u2192 2"},
                 {{"4.nameKanji", "趙雲"},
                  {"4.sexCode", 1},
                  {"4.faceBank", 2},
                  {"4.parentFaceBank", 255}},
                 "0 changed, 1 appended, 0 deleted"}));

// Deleting a record moves the later ones up, so the order decides which records go. If 1 went
// first, 張飛 would move from 3 to 2 and the number 3 would then point at an empty entry. Edits
// before deletes, and deletes from the highest number down, keep the numbers as the file means
// them.
TEST_F(ImportTest, DeletesComeLastFromTheHighestNumber) {
  // The rows are deliberately not in the order of the work: both deletes stand before the edit.
  // TRUE in capitals, as spreadsheets write it, is taken like true.
  writeFileBytes("in.csv", "number,empty,war\n1,true,0\n3,TRUE,0\n2,false,9\n");
  const ImportRun run = runWith({"--import=in.csv"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Record 1 holds war 80 and its row says 0, yet there is no war line for it: a deleted record's
  // other fields are passed over.
  EXPECT_EQ(run.out,
            "side 1 #2 武力 (war): 0 \u2192 9\n"
            "side 1 #3 deleted (\"張飛\"); the records after it move up\n"
            "side 1 #1 deleted (\"武将\"); the records after it move up\n"
            "records 1 changed, 0 appended, 2 deleted; saved kvdata.q8\n");
  const nlohmann::json records = dumped();
  // Has to stop the test if it fails, since the lines below index the array and need an element
  // there.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["nameKanji"], "関羽");
  // The 9 was given for record 2, which is now the first: the edit moved up with its record.
  EXPECT_EQ(records[0]["war"], 9);
}

TEST_F(ImportTest, AWholeDumpedRowCopiedToANewNumberIsAppendedAsItIs) {
  // Onto side 2, whose empty entry holds values out of range: the row's own
  // replace every one of them.
  nlohmann::json row = dumped()[0];
  // The row comes from side 1, so the side has to be changed for it to land in b.q8.
  row["side"] = 2;
  // Any number past the records in use means an append. Side 2 has one record, so this row ends up
  // as number 2.
  row["number"] = 5;
  const ImportRun run =
      runWith({"b.q8", "--import=-", "--import-format=json"}, nlohmann::json::array({row}).dump());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Stays null if the loop finds no record 2 on side 2. Setting its number then turns it into an
  // object with that one key, and the comparison fails as it should.
  nlohmann::json appended;
  for (const auto& record : dumped({"b.q8"}))
    if (record["side"] == 2 && record["number"] == 2) appended = record;
  // The record was stored as number 2 while the row says 5; with the number set back, the two
  // objects can be compared whole.
  appended["number"] = 5;
  // The kana name, new to the entry, is taken as the name editor takes it.
  row["nameKana"] = "ﾌﾞｼｮｳ";
  // Compares each key of the dump, so a leftover such as compatibility 151 or skill 82 that
  // survived in the entry would show here.
  EXPECT_EQ(appended, row);
}

// The same change lines as a real run would print, but a closing line that begins with "dry run:"
// and names no saved file.
TEST_F(ImportTest, ADryRunListsTheChangesAndWritesNothing) {
  const auto before = files();
  // The four --set arguments for number 4 make one new record. Sex, bank and parent have to be
  // given because the entry's zeros are out of range for them; the face may stay 0, which is a
  // valid number and goes with bank 2.
  const ImportRun run = runWith({"--set=1.war=100", "--set=4.nameKanji=趙雲", "--set=4.sexCode=65",
                                 "--set=4.faceBank=2", "--set=4.parentFaceNo=255", "--dry-run"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "side 1 #1 武力 (war): 80 \u2192 100\n"
            "side 1 #4 appended (--set=4.nameKanji=趙雲)\n"
            "side 1 #4 名前(漢) (nameKanji): \"\" \u2192 \"趙雲\"\n"
            "side 1 #4 性別 (sexCode): 0 male \u2192 65 female\n"
            "side 1 #4 親 (parentFaceNo): 0 \u2192 255\n"
            "side 1 #4 親 (parentFaceBank): 0 \u2192 255\n"
            "side 1 #4 顔 (faceBank): 0 \u2192 2\n"
            "dry run: records 1 changed, 1 appended, 0 deleted; nothing was written\n");
  // Also shows that no backup was made, since a new file would appear in the snapshot.
  EXPECT_EQ(files(), before);
}

// Edits that give a record what it already holds, and a delete of an entry that is already empty,
// are accepted but count as no change.
TEST_F(ImportTest, NothingToChangeWritesNothing) {
  const auto before = files();
  // 1's reading is held in full-width hiragana, which the name editor would
  // turn into half-width katakana.
  const ImportRun run = runWith(
      {"--set=1.war=80", "--set=1.sex=male", "--set=1.nameKana=ぶしょう", "--set=9.empty=true"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The count line is replaced altogether: there is no "records 0 changed" and no "saved".
  EXPECT_EQ(run.out, "no changes; nothing was written\n");
  // Not even the backup is made new.
  EXPECT_EQ(files(), before);
}

// An import file that cannot be read has its own exit code, apart from the one for bad data, and
// the message carries the system's reason.
TEST_F(ImportTest, AnImportFileThatCannotBeReadEndsTheRun) {
  const auto before = files();
  const ImportRun run = runWith({"--import=missing.json"});
  EXPECT_EQ(run.exitCode, kNoInputExitCode);
  EXPECT_EQ(run.err, "rosteredit: missing.json: cannot be read (No such file or directory)\n");
  // Checked before the folder below is made, because files() reads each entry as a file.
  EXPECT_EQ(files(), before);
  // A name's control bytes reach the terminal as "?".
  EXPECT_EQ(runWith({"--import=\x1b[2J\n.json"}).err,
            "rosteredit: ?[2J?.json: cannot be read (No such file or directory)\n");
  // Nor can a folder, of no size to read at once.
  std::filesystem::create_directory("folder.json");
  // Opening a folder for reading can succeed on POSIX systems, with the error coming at the read,
  // so this takes another path than the missing file.
  EXPECT_EQ(runWith({"--import=folder.json"}).err,
            "rosteredit: folder.json: cannot be read (Is a directory)\n");
}

// Options that are refused, with the message that explains why.
struct UsageCase {
  std::vector<std::string> arguments;
  // Without the leading "rosteredit: " and the line end, which the test adds.
  std::string err;
};

class ImportUsage : public ImportTest, public testing::WithParamInterface<UsageCase> {};

// A usage error has to come before the data files or the import file matter, so the exit code is
// the usage one and the directory stays as it was.
TEST_P(ImportUsage, IsAUsageErrorBeforeAnythingHappens) {
  const auto before = files();
  const ImportRun run = runWith(GetParam().arguments);
  EXPECT_EQ(run.exitCode, kUsageExitCode);
  EXPECT_EQ(run.err, "rosteredit: " + GetParam().err + "\n");
  EXPECT_EQ(files(), before);
}

// The format is taken from the extension, so edits.txt and standard input need --import-format
// while a.csv does not. No case writes a.csv or b.csv: the option error is reported and not a
// missing file, which shows that options are checked first. In a clash the message has its own
// order: --set given before --diff still reads "--diff cannot be used with --set".
INSTANTIATE_TEST_SUITE_P(
    Options, ImportUsage,
    testing::Values(
        UsageCase{{"--import=edits.txt"},
                  "--import=edits.txt: name the format with --import-format=csv|json"},
        UsageCase{{"--import=-"}, "--import=-: name the format with --import-format=csv|json"},
        UsageCase{{"--import="}, "--import needs a value (--import=FILE)"},
        UsageCase{{"--import=a.csv", "--import=b.csv"}, "--import is given twice"},
        UsageCase{{"--import=a.csv", "--import-format=xml"},
                  "--import-format=xml: the value must be one of csv|json"},
        UsageCase{{"--import=a.csv", "--dump"}, "--import cannot be used with --dump"},
        UsageCase{{"--set=1.war=5", "--diff=b.q8"}, "--diff cannot be used with --set"},
        UsageCase{{"--dry-run"}, "--dry-run goes with --import or --set"},
        UsageCase{{"--set=1.war=5", "--bom"}, "--bom goes with --dump or --dump-all"},
        UsageCase{{"--import-format=csv", "--set=1.war=5"}, "--import-format goes with --import"},
        UsageCase{{"--set=war=5"},
                  "--set=war=5: write --set=N.FIELD=VALUE, or 2:N.FIELD=VALUE for side 2"},
        UsageCase{{"--set=1.war"},
                  "--set=1.war: write --set=N.FIELD=VALUE, or 2:N.FIELD=VALUE for side 2"}));

}  // namespace
