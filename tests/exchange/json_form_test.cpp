// The JSON import read from the text itself, held to simdjson's document:
// for the dump and edited dumps the text reader takes the text and gives the
// same rows, values and names; for each thing outside the dump's form, or
// not valid JSON, it gives up, and the import gives what the document gives.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/dump_mode.h"
#include "data/layout.h"
#include "exchange/edits.h"
#include "exchange/json_edits_detail.h"
#include "support/data_files.h"
#include "support/edits_text.h"
#include "support/temp_dir.h"

namespace {

// Runs each text through three entry points: readJsonDocumentEdits as the yardstick, readJsonEdits
// as the import, and readJsonFormEdits as the text reader that may decline. takenAlike makes the
// comparisons and returns whether the text reader took the text, which the table's flag and the
// slot test then check. The flag is needed because a text reader that declined everything would
// still pass the comparisons. The small cases try single departures from the dump's form, and the
// last test does the same comparison on a whole slot.
struct FormCase {
  const char* what;
  // Passed on unchanged, so white space counts: several cases differ from the dump only in blanks,
  // tabs or line ends.
  std::string text;
  bool taken;  // by the text reader
};

// Lets GoogleTest name a failing case by its description; it is found through the namespace of
// FormCase and must stay beside it.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.what; }

// Whether the text reader took the text, after holding what it and the
// import gave to what the document gives.
bool takenAlike(const std::string& text) {
  // Read first and used as the expected value for both comparisons. The 0 says that no spare bytes
  // after the text are promised, since a plain std::string is passed.
  const std::string document = editsText(readJsonDocumentEdits(text, "f.json", 0));
  // Checked for every text, taken or not. For a declined text this shows that the import still
  // gives the document's rows and problems, with nothing left over from the attempt.
  EXPECT_EQ(editsText(readJsonEdits(text, "f.json")), document);
  // Starts empty for each call. It is compared only when the reader returns true; after false its
  // contents carry no promise, and a caller should not use them.
  EditsRead read;
  const bool taken = readJsonFormEdits(text, "f.json", read);
  if (taken) {
    // An EXPECT and not an ASSERT, because the ASSERT macros return without a value and cannot
    // stand in a function that returns bool. The result still reaches the caller after a mismatch.
    EXPECT_EQ(editsText(read), document);
  }
  return taken;
}

class JsonFormReading : public testing::TestWithParam<FormCase> {};

TEST_P(JsonFormReading, GivesWhatTheDocumentGives) {
  // Fails in both directions: when a form the dump uses is no longer taken, and when the reader
  // accepts something it should leave to the document.
  EXPECT_EQ(takenAlike(GetParam().text), GetParam().taken);
}

// One record as --dump=json writes it.
const std::string kRecord = R"({
    "side": 1,
    "number": 3,
    "empty": false,
    "nameKanji": "武将",
    "nameKana": "ﾌﾞｼｮｳ",
    "sex": "male",
    "age": 57,
    "soldiers": 6594,
    "parents": [
      8
    ],
    "skills": [
      "",
      "伏兵",
      "",
      "",
      "",
      "水神"
    ],
    "skillCodes": [
      255,
      12,
      255,
      255,
      255,
      27
    ],
    "formations": [
      "無陣",
      "錐行"
    ],
    "opaque": {
      "A0": "DC7741E3",
      "B8": "5D"
    }
  })";

// Gives the outer array the dump's layout: the bracket alone on its line, records indented by two
// blanks, a line break at the end. Further records in the argument must bring their own comma,
// line break and indent.
std::string records(const std::string& inside) { return "[\n  " + inside + "\n]\n"; }

// Two records in the dump's layout, from their lines between the braces.
std::string twoRecords(const std::string& first, const std::string& second) {
  // Braces are indented by two blanks and keys by four. Only the first line of each argument gets
  // its indent here, so further lines must bring their four blanks, as in "number": 1,\n    "war":
  // 2. Equal layout in both records matters to the cases about a key line "as the record before
  // had it".
  return records("{\n    " + first + "\n  },\n  {\n    " + second + "\n  }");
}

// A false flag does not mean bad JSON: a nineteen-digit number, -0, null or a key given twice is
// valid but left to the document, while eighteen digits are still taken. Keys such as
// parentFaceBanq after parentFaceBank have equal length and differ in the last byte, so a
// comparison by length or by the first bytes would wrongly take them. The cut at 69 bytes falls
// inside the second record's last key: 49 bytes lead up to its "number", 12 hold that pair with
// its comma, 5 the line break and indent, and 3 remain for "wa with its opening quote.
INSTANTIATE_TEST_SUITE_P(
    Inputs, JsonFormReading,
    testing::Values(
        FormCase{"records as the dump writes them", records(kRecord + ",\n  " + kRecord), true},
        FormCase{"after a byte-order mark", "\xEF\xBB\xBF" + records(kRecord), true},
        FormCase{"numbers changed: negative, of one digit, of eighteen",
                 R"([{"number": 0, "war": -5, "age": 9, "fame": -123456789012345678,
                      "soldiers": 999999999999999999}])",
                 true},
        FormCase{"keys in another order or left out, written close, or with tabs and CR LF",
                 "[{\"war\":5,\"number\":1},\r\n\t{ \"empty\" :true , \"number\"\t: 2 }\r\n]",
                 true},
        FormCase{"indents of more spaces than the dump's, or of tabs, after commas and colons",
                 "[\n          {\n                \"number\":          1,\n                "
                 "\"war\":  2},\n\t{\"number\": 3,\n\t\"war\": 4}\n          ]",
                 true},
        FormCase{"escapes: a name's quote, backslash and control bytes, in keys too",
                 R"([{"num\u0062er": 1, "nameKana": "a\"b\\c\/\b\f\n\r\t\u001f\u00e9\u6b66",
                      "opaque": {"A\u0030": "0A"}}])",
                 true},
        FormCase{"a key line as the record before had it, with more space before the value",
                 twoRecords("\"number\": 1,\n    \"war\": 2", "\"number\": 3,\n    \"war\":  \n 4"),
                 true},
        FormCase{"a record of fewer keys between two of more",
                 records(kRecord + ",\n  {\n    \"number\": 9\n  },\n  " + kRecord), true},
        FormCase{"the same key with an escape in two records",
                 twoRecords(R"("num\u0062er": 1)", R"("num\u0062er": 2)"), true},
        FormCase{"no records", " [ ] \n", true},
        FormCase{"empty records, lists and opaque objects",
                 R"([{}, {"number": 1, "parents": [], "formations": [], "opaque": {}}])", true},
        FormCase{"not valid UTF-8", "[{\"nameKana\": \"\xFF\"}]", false},
        FormCase{"white space that JSON has not", "[\f{\"number\": 1}]", false},
        FormCase{"a control byte in a string", "[{\"nameKana\": \"a\tb\"}]", false},
        FormCase{"an escape of a surrogate pair", R"([{"nameKana": "\ud83d\ude00"}])", false},
        FormCase{"an escape of half a pair", R"([{"nameKana": "\udc00"}])", false},
        FormCase{"an escape that JSON has not", R"([{"nameKana": "\x41"}])", false},
        FormCase{"an escape of too few digits", R"([{"nameKana": "\u41"}])", false},
        FormCase{"minus zero", R"([{"number": 1, "war": -0}])", false},
        FormCase{"a leading zero", R"([{"number": 01}])", false},
        FormCase{"a number of nineteen digits", R"([{"soldiers": 1234567890123456789}])", false},
        FormCase{"a fraction", R"([{"number": 1.0}])", false},
        FormCase{"an exponent", R"([{"number": 1e2}])", false},
        FormCase{"a minus alone", R"([{"number": -}])", false},
        FormCase{"null", R"([{"number": 1, "age": null}])", false},
        FormCase{"an object at the top", R"({"number": 1})", false},
        FormCase{"a record that is not an object", R"([{"number": 1}, 5])", false},
        FormCase{"an array in a list", R"([{"number": 1, "parents": [[1]]}])", false},
        FormCase{"an object in a list", R"([{"number": 1, "parents": [{}]}])", false},
        FormCase{"an object in the opaque object", R"([{"opaque": {"A0": {}}}])", false},
        FormCase{"a key given twice", R"([{"number": 1, "war": 4, "war": 5}])", false},
        FormCase{"a key given twice in a record laid out as the one before",
                 twoRecords("\"number\": 1,\n    \"war\": 2",
                            "\"number\": 3,\n    \"war\": 4,\n    \"war\": 5"),
                 false},
        FormCase{"a value missing after a key line as the record before had it",
                 twoRecords("\"number\": 1,\n    \"war\": 2", "\"number\": 3,\n    \"war\": }"),
                 false},
        FormCase{"a key as long as the one before at its place, the same but for its last byte",
                 twoRecords("\"number\": 1,\n    \"parentFaceBank\": 2",
                            "\"number\": 3,\n    \"parentFaceBanq\": 4"),
                 false},
        FormCase{
            "a short key as long as the one before at its place, but for its last byte",
            twoRecords("\"number\": 1,\n    \"sexCode\": 2", "\"number\": 3,\n    \"sexCodf\": 4"),
            false},
        FormCase{"an opaque key as long as the one before at its place, but for its last byte",
                 twoRecords("\"opaque\": {\"A10\": \"00\"}", "\"opaque\": {\"A1X\": \"00\"}"),
                 false},
        FormCase{"an opaque member given twice", R"([{"opaque": {"A6": "12", "A6": "ab"}}])",
                 false},
        FormCase{"an unknown key", R"([{"number": 1, "skill3": "x"}])", false},
        FormCase{"a value not of its key's type", R"([{"number": 1, "war": "5"}])", false},
        FormCase{"a list of the wrong length", R"([{"skillCodes": [1, 2, 3, 4, 5]}])", false},
        FormCase{"an item not of the list's type", R"([{"skills": ["", "", "", "", "", 5]}])",
                 false},
        FormCase{"a formation name with a space", R"([{"formations": ["a b"]}])", false},
        FormCase{"an unknown opaque member", R"([{"opaque": {"Z9": "00"}}])", false},
        FormCase{"an opaque member not a string", R"([{"opaque": {"A0": 5}}])", false},
        FormCase{"the opaque object not an object", R"([{"opaque": ["A0"]}])", false},
        FormCase{"a trailing comma in a record", R"([{"number": 1,}])", false},
        FormCase{"a trailing comma in a list", R"([{"parents": [1,]}])", false},
        FormCase{"a trailing comma after the last record", R"([{"number": 1},])", false},
        FormCase{"a comma missing", R"([{"number": 1 "war": 2}])", false},
        FormCase{"a colon missing", R"([{"number" 1}])", false},
        FormCase{"text after the array", "[{\"number\": 1}] x", false},
        FormCase{"a second array", "[] []", false},
        FormCase{"cut short in a string", "[{\"number\": 1, \"nameKanji\": \"武", false},
        FormCase{"cut short in an escape", "[{\"number\": 1, \"nameKanji\": \"a\\", false},
        FormCase{"cut short after a value", "[{\"number\": 1", false},
        FormCase{"cut short in a key line as the record before had it",
                 twoRecords("\"number\": 1,\n    \"war\": 2", "\"number\": 3,\n    \"war\": 4")
                     .substr(0, 69),
                 false},
        FormCase{"cut short in a word", "[{\"empty\": tru", false},
        FormCase{"cut short after the last record", "[{\"number\": 1}", false},
        FormCase{"no text", "", false}));

// The dump of a whole slot of patterned records, whose names hold any byte,
// and the same dump edited: every war changed, a name given a quote and a
// backslash, the keys in the order of their bytes, as nlohmann writes them.
TEST(JsonFormReadingOfASlot, GivesWhatTheDocumentGives) {
  // Needs a name although nothing below uses it: an unnamed temporary would be destroyed at the
  // end of this line, before the file is written.
  const TempDir dir;
  // Has to come before runDump, which is given only options and no contents. The layout of slot 0
  // goes with the -s0 below, so the two must be changed together.
  writeFileBytes("savedata.q8", dataFileBytes(saveSlotLayout(0), 360448, kSaveRecordCount, 7));
  std::ostringstream out, err;
  // Stops the test on failure, as comparing the readings of a missing or partial dump would say
  // nothing. The dump's error text is added to the message.
  ASSERT_EQ(runDump({"-s0", "--dump=json"}, out, err), 0) << err.str();
  const std::string dump = out.str();
  EXPECT_TRUE(takenAlike(dump));

  // nlohmann's objects keep their keys sorted, so writing this value out again gives the keys in
  // another order than the dump did.
  nlohmann::json edited = nlohmann::json::parse(dump);
  // Must hold before edited[5] is used: on a shorter array the non-const index operator would add
  // elements instead of failing.
  ASSERT_EQ(edited.size(), std::size_t{kSaveRecordCount});
  // Flipping the lowest bit changes each value by exactly one, 50 to 51 and 51 to 50, so no record
  // keeps its old war and none moves far from it.
  for (auto& record : edited) record["war"] = record["war"].get<int>() ^ 1;
  // Five characters in memory, written as a\"b\\c in the JSON, so the text reader has to undo two
  // escapes.
  edited[5]["nameKana"] = "a\"b\\c";
  // An indent of 2 gives the line layout of the dump, which is why the text reader is still
  // expected to take it.
  EXPECT_TRUE(takenAlike(edited.dump(2)));
}

}  // namespace
