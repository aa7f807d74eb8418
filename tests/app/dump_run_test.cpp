// The --dump run on small data files: each format against its expected
// file, CSV and JSON read back field by field, the editor's options, and
// load failures reported exactly as the editor reports them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/dump_mode.h"
#include "app/options.h"
#include "app/startup.h"
#include "console/memory_backend.h"
#include "console/os/runtime.h"
#include "data/layout.h"
#include "data/record.h"
#include "exchange/names.h"
#include "support/data_files.h"
#include "support/session.h"
#include "support/temp_dir.h"

namespace {

// Runs runDump on small binary files and checks what comes out: byte for byte against stored
// expected files, field by field after reading the CSV or JSON back, and against the editor's own
// report when loading fails. The three hand-made records at the top supply the awkward values, and
// DumpTest::SetUp puts them into the files that the tests load, so their numbers reappear in the
// expected tables further down. Most tests go through dump(), which captures both streams and the
// exit code. The directory of expected files is derived from this source's path, so it must stay
// beside it.
const std::filesystem::path kExpectedDir =
    std::filesystem::path(__FILE__).parent_path() / "expected";

// Clears the whole field first, so a list shorter than the field leaves zeros behind it. The list
// may hold at most N values, as the loop writes one byte for each.
template <std::size_t N>
void setBytes(std::uint8_t (&field)[N], std::initializer_list<int> values) {
  std::memset(field, 0, N);
  std::size_t at = 0;
  for (int v : values) field[at++] = static_cast<std::uint8_t>(v);
}

// Every field set, every opaque byte distinct, so that a field that lands
// in the wrong column shows.
CharacterRecord fullRecord() {
  CharacterRecord r = makeRecord("武将", "ぶしょう");
  setBytes(r.opaqueA0, {0x01, 0x02, 0x03, 0x04});
  // Fills all 16 bits, so a dump that took the value as signed or cut it short would not print
  // 65535.
  r.fame = 65535;
  setBytes(r.opaqueA6, {0x05, 0x06});
  r.soldiers = 1234;
  r.opaqueA10 = 0x07;
  r.opaqueA11 = 0x08;
  r.war = 80;
  r.intellect = 70;
  r.politics = 60;
  r.charm = 50;
  setBytes(r.opaqueA16, {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E});
  r.opaqueA22 = 0x0F;
  setBytes(r.opaqueA23, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17});
  r.opaqueB8 = 0x18;
  r.opaqueB19 = 0x19;
  r.compatibility = 7;
  r.ageCode = 64;  // age 20
  r.opaqueB22 = 0x1A;
  r.acquisitionType = 12;
  // Codes 0, 31 and 11 come out as 火計, 騎射 and 占卜. Both 255 and 40 give an empty name, so only
  // skillCodes, which lists the raw numbers, still tells them apart.
  setBytes(r.skills, {0, 31, 255, 40, 11, 255});  // 40 names no skill but is kept
  r.faceNo = 3;
  r.faceBank = 2;
  // Number and bank together equal blankedRecord's face (5 and 12), which is second in the file,
  // so the parents field of this record must read 2.
  r.parentFaceNo = 5;  // record 2's face
  r.parentFaceBank = 12;
  r.opaqueB34 = 0x1B;
  // 0x41 is 65: bit 6 makes the record female, and bit 0 must survive in the dumped sexCode.
  r.sexCode = 0x41;       // female, with a bit the editor does not read
  // 0x3003 is 8192 + 4096 + 2 + 1 = 12291. Bits 0, 1 and 12 have names; bit 13 has none and shows
  // only in formationBits.
  r.formations = 0x3003;  // 無陣, 錐行, 水陣 and bit 13
  return r;
}

// Blanks inside the kanji name; a comma and a quote in the kana name.
CharacterRecord blankedRecord() {
  CharacterRecord r = makeRecord("");
  // The two zero bytes in the middle come out as two blanks, "関  羽", while the two at the end
  // leave nothing in the text.
  setBytes(r.nameKanji, {0x8A, 0xD6, 0, 0, 0x89, 0x48, 0, 0});  // 関, two blanks, 羽
  // Both characters force quoting in CSV: the field must be written as "A,""B" to read back as it
  // was.
  setBytes(r.nameKana, {'A', ',', '"', 'B'});
  // The expected ages fit 84 - code: 84 - 64 = 20 for the first record and 84 - 90 = -6 here, so
  // an age must be able to print as negative.
  r.ageCode = 90;  // age -6
  r.faceNo = 5;
  r.faceBank = 12;  // wider than the roster's column
  return r;
}

// A kanji name with nothing printable but one half-width character, and a
// parent face that two records share.
CharacterRecord undecodableRecord() {
  CharacterRecord r = makeRecord("", "ちょう");
  // Each byte that does not decode gives one U+FFFD of its own: four for 85 40 01 1B, then ｱ for
  // B1, then three for 7F FD 81. The final 81 starts a two-byte character that has no second byte.
  setBytes(r.nameKanji, {0x85, 0x40, 0x01, 0x1B, 0xB1, 0x7F, 0xFD, 0x81});
  r.faceNo = 3;
  r.faceBank = 2;
  // The face 3 in bank 2 belongs to fullRecord and to this record itself, so the parents are
  // listed as 1 and 3: a record is not left out of its own search.
  r.parentFaceNo = 3;
  r.parentFaceBank = 2;
  r.acquisitionType = 100;
  r.sexCode = 0x80;  // male: only bit 6 counts
  return r;
}

std::string baseFile(const std::vector<CharacterRecord>& records) {
  return withRecords(std::string(kBaseFileEnd, '\0'), baseLayout(), records);
}

struct DumpRun {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs the dump with string streams in place of the console, so a test can check that a failed run
// wrote nothing to the normal output.
DumpRun dump(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int code = runDump(arguments, out, err);
  return {code, out.str(), err.str()};
}

class DumpTest : public testing::Test {
 protected:
  void SetUp() override {
    CharacterRecord afterEmpty = makeRecord("張飛");
    // Record 4 is empty; record 5 is shown only with --dump-all.
    writeFileBytes("kvdata.q8", baseFile({fullRecord(), blankedRecord(), undecodableRecord(),
                                          CharacterRecord{}, afterEmpty}));
    // Side 2: the parent is searched on the side's own records.
    CharacterRecord child = makeRecord("曹操");
    // Points at the face given to the second record below, within the same file.
    child.parentFaceNo = 9;
    child.parentFaceBank = 1;
    CharacterRecord parent = makeRecord("曹嵩");
    parent.faceNo = 9;
    parent.faceBank = 1;
    writeFileBytes("b.q8", baseFile({child, parent}));
    // Slots 0 and 3, told apart by their first names.
    std::string save(saveSlotLayout(3).end, '\0');
    // The file ends exactly where slot 3 ends, which the load failure cases rely on: cutting one
    // byte makes slot 3 too short. Slots 1 and 2 stay zero.
    save = withRecords(save, saveSlotLayout(0), {makeRecord("劉備")});
    save = withRecords(save, saveSlotLayout(3), {makeRecord("孫権"), makeRecord("周瑜")});
    writeFileBytes("savedata.q8", save);
  }

  TempDir dir;
};

std::string expectedFile(const std::string& name) {
  return readFileBytes((kExpectedDir / name).string());
}

struct FormatCase {
  const char* option;
  const char* expectedFile;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.option; }

class DumpFormat : public DumpTest, public testing::WithParamInterface<FormatCase> {};

// b.q8 is given as the second file, so the output holds both sides. The comparison covers every
// byte, line ends included, so any change of format needs new expected files. In the control byte
// check the cast matters: where char is signed, UTF-8 bytes from 0x80 up would otherwise count as
// below 0x20.
TEST_P(DumpFormat, MatchesTheExpectedFile) {
  const DumpRun run = dump({GetParam().option, "b.q8"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, expectedFile(GetParam().expectedFile));
  // Nothing raw from the names: the only control bytes are line ends.
  for (char c : run.out)
    EXPECT_TRUE((static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) || c == '\n' || c == '\r')
        << "control byte " << int(c);
}

// A plain --dump shares its expected file with --dump=text, which fixes text as the default
// format.
INSTANTIATE_TEST_SUITE_P(Formats, DumpFormat,
                         testing::Values(FormatCase{"--dump", "dump.txt"},
                                         FormatCase{"--dump=text", "dump.txt"},
                                         FormatCase{"--dump=csv", "dump.csv"},
                                         FormatCase{"--dump=json", "dump.json"}));

// RFC 4180: fields separated by commas, records by CRLF, a quoted field may
// hold commas, CR, LF and doubled quotes.
std::vector<std::vector<std::string>> readCsv(const std::string& text) {
  // A character-by-character reader with one state, inside or outside quotes. For "A,""B" the
  // first quote opens, the comma is kept as text, the doubled quote adds one quote, and the last
  // one closes, giving A,"B.
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (at + 1 < text.size() && text[at + 1] == '"') {
        field += '"';
        // Steps over the second quote of the pair, which would otherwise be taken as the closing
        // one.
        ++at;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      // The last field of a record has no comma after it, so it is stored here before the row is.
      // A lone CR or LF outside quotes does not end a record; it falls through to the last branch
      // and becomes part of the field.
      row.push_back(field);
      field.clear();
      rows.push_back(row);
      row.clear();
      ++at;
    } else {
      field += c;
    }
  }
  // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and so
  // cannot stand in a function that returns one.
  EXPECT_FALSE(quoted) << "unterminated quote";
  // After a CRLF both are empty again, so anything left over means that the text stopped inside a
  // record.
  EXPECT_TRUE(field.empty() && row.empty()) << "last record without CRLF";
  return rows;
}

TEST_F(DumpTest, CsvReadsBackWithEveryField) {
  const DumpRun run = dump({"--dump=csv"});
  ASSERT_EQ(run.exitCode, 0);
  const auto rows = readCsv(run.out);
  // An ASSERT, since the lines below index up to row 3; the next check makes every row as wide as
  // the header, so that looking up a field by column stays in range.
  ASSERT_EQ(rows.size(), 4u);  // header and three records in use
  for (const auto& row : rows) ASSERT_EQ(row.size(), rows[0].size());
  // Pairs the header's names with the fields of one row. Row 0 is the header, so the index equals
  // the record's number. Comparing whole maps finds a missing, extra or shifted column, but not a
  // mere change in column order.
  auto record = [&](std::size_t index) {
    std::map<std::string, std::string> fields;
    for (std::size_t i = 0; i < rows[0].size(); ++i) fields[rows[0][i]] = rows[index][i];
    return fields;
  };
  // These are fullRecord's values as text. The two Bytes columns are empty because its names are
  // fully given by their text.
  const std::map<std::string, std::string> expected = {{"side", "1"},
                                                       {"number", "1"},
                                                       {"empty", "false"},
                                                       {"nameKanji", "武将"},
                                                       {"nameKanjiBytes", ""},
                                                       {"nameKana", "ぶしょう"},
                                                       {"nameKanaBytes", ""},
                                                       {"sex", "female"},
                                                       {"sexCode", "65"},
                                                       {"compatibility", "7"},
                                                       {"age", "20"},
                                                       {"soldiers", "1234"},
                                                       {"fame", "65535"},
                                                       {"war", "80"},
                                                       {"intellect", "70"},
                                                       {"politics", "60"},
                                                       {"charm", "50"},
                                                       {"parents", "2"},
                                                       {"parentFaceNo", "5"},
                                                       {"parentFaceBank", "12"},
                                                       {"faceNo", "3"},
                                                       {"faceBank", "2"},
                                                       {"acquisitionType", "12"},
                                                       {"skill1", "火計"},
                                                       {"skill2", "騎射"},
                                                       {"skill3", ""},
                                                       {"skill4", ""},
                                                       {"skill5", "占卜"},
                                                       {"skill6", ""},
                                                       {"skillCodes", "0 31 255 40 11 255"},
                                                       {"formations", "無陣 錐行 水陣"},
                                                       {"formationBits", "12291"},
                                                       {"opaqueA0", "01020304"},
                                                       {"opaqueA6", "0506"},
                                                       {"opaqueA10", "07"},
                                                       {"opaqueA11", "08"},
                                                       {"opaqueA16", "090A0B0C0D0E"},
                                                       {"opaqueA22", "0F"},
                                                       {"opaqueA23", "1011121314151617"},
                                                       {"opaqueB8", "18"},
                                                       {"opaqueB19", "19"},
                                                       {"opaqueB22", "1A"},
                                                       {"opaqueB34", "1B"}};
  EXPECT_EQ(record(1), expected);
  EXPECT_EQ(record(2).at("nameKanji"), "関  羽");
  EXPECT_EQ(record(2).at("nameKana"), "A,\"B");
  EXPECT_EQ(record(2).at("age"), "-6");
  EXPECT_EQ(record(2).at("parents"), "");
  EXPECT_EQ(record(3).at("parents"), "1 3");
  EXPECT_EQ(record(3).at("sex"), "male");
}

TEST_F(DumpTest, JsonReadsBackWithEveryField) {
  const DumpRun run = dump({"--dump=json"});
  ASSERT_EQ(run.exitCode, 0);
  const nlohmann::json records = nlohmann::json::parse(run.out);
  ASSERT_TRUE(records.is_array());
  ASSERT_EQ(records.size(), 3u);
  // nlohmann::json turns a braced list into an object when every element is a pair that starts
  // with a string, and into an array otherwise. So the whole list and "opaque" become objects,
  // while {2} and the list of skills become arrays.
  const nlohmann::json expected = {{"side", 1},
                                   {"number", 1},
                                   {"empty", false},
                                   {"nameKanji", "武将"},
                                   {"nameKana", "ぶしょう"},
                                   {"sex", "female"},
                                   {"sexCode", 65},
                                   {"compatibility", 7},
                                   {"age", 20},
                                   {"soldiers", 1234},
                                   {"fame", 65535},
                                   {"war", 80},
                                   {"intellect", 70},
                                   {"politics", 60},
                                   {"charm", 50},
                                   {"parents", {2}},
                                   {"parentFaceNo", 5},
                                   {"parentFaceBank", 12},
                                   {"faceNo", 3},
                                   {"faceBank", 2},
                                   {"acquisitionType", 12},
                                   {"skills", {"火計", "騎射", "", "", "占卜", ""}},
                                   {"skillCodes", {0, 31, 255, 40, 11, 255}},
                                   {"formations", {"無陣", "錐行", "水陣"}},
                                   {"formationBits", 12291},
                                   {"opaque",
                                    {{"A0", "01020304"},
                                     {"A6", "0506"},
                                     {"A10", "07"},
                                     {"A11", "08"},
                                     {"A16", "090A0B0C0D0E"},
                                     {"A22", "0F"},
                                     {"A23", "1011121314151617"},
                                     {"B8", "18"},
                                     {"B19", "19"},
                                     {"B22", "1A"},
                                     {"B34", "1B"}}}};
  EXPECT_EQ(records[0], expected) << records[0].dump(1);
  EXPECT_EQ(records[1]["nameKanji"], "関  羽");
  EXPECT_EQ(records[1]["nameKana"], "A,\"B");
  // A record without parents must give an empty array, not null, so that a reader can treat the
  // field the same way in every record.
  EXPECT_EQ(records[1]["parents"], nlohmann::json::array());
  EXPECT_EQ(records[2]["parents"], nlohmann::json({1, 3}));
  EXPECT_EQ(records[2]["nameKanji"], "\uFFFD\uFFFD\uFFFD\uFFFDｱ\uFFFD\uFFFD\uFFFD");
}

// The side and kanji name of every dumped record, read from the JSON.
std::vector<std::string> dumpedNames(const std::vector<std::string>& arguments) {
  // The arguments must ask for JSON, since the output is parsed as such. A failed run is reported
  // together with its error text before the parse.
  const DumpRun run = dump(arguments);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> names;
  for (const auto& record : nlohmann::json::parse(run.out))
    names.push_back(std::to_string(record["side"].get<int>()) + ":" +
                    record["nameKanji"].get<std::string>());
  return names;
}

// The arguments as a user would give them to the editor, and the names expected as "side:name" in
// dump order.
struct OptionCase {
  std::vector<std::string> arguments;
  std::vector<std::string> names;
};

void PrintTo(const OptionCase& c, std::ostream* os) {
  for (const std::string& argument : c.arguments) *os << argument << ' ';
}

class DumpOptions : public DumpTest, public testing::WithParamInterface<OptionCase> {};

TEST_P(DumpOptions, LoadAsTheEditorDoes) {
  std::vector<std::string> arguments = GetParam().arguments;
  // Put in front here, so that the cases list only the editor's own arguments and one of them can
  // be empty.
  arguments.insert(arguments.begin(), "--dump=json");
  EXPECT_EQ(dumpedNames(arguments), GetParam().names);
}

// 張飛 is missing on purpose: it is record 5, behind the empty record 4, where a plain dump stops.
const std::vector<std::string> kSide1 = {"1:武将", "1:関  羽",
                                         "1:\uFFFD\uFFFD\uFFFD\uFFFDｱ\uFFFD\uFFFD\uFFFD"};

// Takes its list by value, so the shared kSide1 is not changed when the names of b.q8 are added.
std::vector<std::string> withSide2(std::vector<std::string> names) {
  names.insert(names.end(), {"2:曹操", "2:曹嵩"});
  return names;
}

// The expected names fix the rules: unknown switches are passed over, a second file that is
// missing gives way to the next name, a slot option wins over a second file wherever it stands,
// the last of two slot options counts, and -sx, which has no digit, loads slot 0.
INSTANTIATE_TEST_SUITE_P(
    Arguments, DumpOptions,
    testing::Values(OptionCase{{}, kSide1}, OptionCase{{"b.q8"}, withSide2(kSide1)},
                    OptionCase{{"-x", "/x", "-", "/", "b.q8"}, withSide2(kSide1)},
                    OptionCase{{"missing.q8", "b.q8"}, withSide2(kSide1)},
                    OptionCase{{"-s3"}, {"1:孫権", "1:周瑜"}},
                    OptionCase{{"/S3", "b.q8"}, {"1:孫権", "1:周瑜"}},
                    OptionCase{{"b.q8", "-s3"}, {"1:孫権", "1:周瑜"}},
                    OptionCase{{"-s3", "-s0"}, {"1:劉備"}}, OptionCase{{"-sx"}, {"1:劉備"}}));

TEST_F(DumpTest, DumpAllListsTheEmptyRecordsToo) {
  // The format may come with either option and in either order; all three forms must list the same
  // records.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--dump-all=json"},
                                                    {"--dump=json", "--dump-all"},
                                                    {"--dump-all", "--dump=json"}}) {
    const DumpRun run = dump(arguments);
    ASSERT_EQ(run.exitCode, 0);
    const nlohmann::json records = nlohmann::json::parse(run.out);
    ASSERT_EQ(records.size(), std::size_t{kBaseRecordCount});
    EXPECT_EQ(records[3]["empty"], true);
    EXPECT_EQ(records[3]["nameKanji"], "");
    // Record 5 stands behind an empty one and is still reported as not empty: the flag comes from
    // the record's own bytes, not from its place.
    EXPECT_EQ(records[4]["empty"], false);
    EXPECT_EQ(records[4]["nameKanji"], "張飛");
    EXPECT_EQ(records[99]["number"], 100);
  }
}

// Two names whose texts read alike, the bytes that tell them apart lost in
// the text, dump apart in every format.
TEST_F(DumpTest, NamesThatReadAlikeDumpApart) {
  using Name = std::vector<std::uint8_t>;
  // In the first pair the lone last bytes 81 and 82 both read as U+FFFD, so only the name's bytes,
  // dumped beside the text, can tell the two names apart.
  const std::pair<Name, Name> pairs[] = {
      {{0x88, 0x9F, 0x81}, {0x88, 0x9F, 0x82}},  // 亜 and a pair that does not decode
      {{0x8A, 0xD6, 0, 0, 0x89, 0x48}, {0x8A, 0xD6, ' ', ' ', 0x89, 0x48}},  // 0 bytes or blanks
      {{0x88, 0x9F}, {0x88, 0x9F, ' '}},  // a blank at the end, which the text drops
  };
  // Writes a base file whose only record has the given name bytes and returns its dump. Every call
  // replaces kvdata.q8, so the two dumps of a pair differ in nothing but the name.
  auto dumpOf = [](const char* format, const Name& name) {
    CharacterRecord record = makeRecord("");
    std::copy(name.begin(), name.end(), record.nameKanji);
    writeFileBytes("kvdata.q8", baseFile({record}));
    return dump({format}).out;
  };
  for (const char* format : {"--dump", "--dump=csv", "--dump=json"})
    for (const auto& [a, b] : pairs)
      EXPECT_NE(dumpOf(format, a), dumpOf(format, b)) << format << " " << hexBytes(a);
}

// With every entry in use there is no empty record to stop at, so the end must come from the
// record count; a loop that stopped one short or ran one over would show here.
TEST_F(DumpTest, AFullSideIsDumpedWhole) {
  writeFileBytes("kvdata.q8",
                 baseFile(std::vector<CharacterRecord>(kBaseRecordCount, makeRecord("武将"))));
  const DumpRun run = dump({"--dump=json"});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(nlohmann::json::parse(run.out).size(), std::size_t{kBaseRecordCount});
}

// The files are renamed in upper and mixed case, while the dump still looks for them by their
// usual names: they must be found, and the heading must show the spelling on disk.
TEST_F(DumpTest, TheHeadingNamesEachFileAsItWasFound) {
  std::filesystem::rename("kvdata.q8", "KVDATA.Q8");
  std::filesystem::rename("savedata.q8", "SaveData.Q8");
  const std::string base = dump({"--dump", "b.q8"}).out;
  EXPECT_EQ(base.substr(0, base.find('\n')), "side 1: KVDATA.Q8, 3 records");
  const std::string save = dump({"--dump", "-s3"}).out;
  EXPECT_EQ(save.substr(0, save.find('\n')), "side 1: SaveData.Q8 slot 3, 2 records");
}

// A file's name may hold any byte: the heading and the load failure's note
// show its control characters (C1 too) as "?", so that none reaches the
// terminal and every heading stays one line.
TEST_F(DumpTest, NoControlByteOfAFileNameReachesTheOutput) {
  // Each control character becomes one "?", so the four in the third name give four, and the two
  // bytes C2 9B, one C1 character in UTF-8, give a single one. That literal is split because a hex
  // escape takes in every hex digit that follows, and the 2 would join 9B.
  const struct {
    std::string name, shown;
  } cases[] = {{"b\x1b[2J.q8", "b?[2J.q8"},
               {"b\n.q8", "b?.q8"},
               {"b\r\b\a\x7f.q8", "b????.q8"},
               {"b\xC2\x9B"
                "2J.q8",
                "b?2J.q8"}};
  for (const auto& c : cases) {
    std::filesystem::copy_file("b.q8", c.name);
    const std::string out = dump({"--dump", c.name}).out;
    // The line ends on both sides of the text make sure that the heading is a single whole line,
    // even for the name that contains a line end.
    EXPECT_NE(out.find("\nside 2: " + c.shown + ", 2 records\n"), std::string::npos) << out;
    const DumpRun missing = dump({"--dump", "missing" + c.name});
    // A find from the back limited to position 0 succeeds only when the text starts with the note,
    // so nothing may come before it.
    EXPECT_EQ(missing.err.rfind("missing" + c.shown + ": the file is missing.\n", 0), 0u)
        << missing.err;
  }
}

TEST_F(DumpTest, ForSpreadsheetsTheCsvHasAByteOrderMarkAndHexAsFormulas) {
  // With --bom a hex value is written as the formula ="01020304", which keeps a spreadsheet from
  // reading it as a number and dropping the leading zero. Its quotes are doubled again by the CSV
  // quoting, hence the long runs of quotes in the texts searched for.
  const DumpRun run = dump({"--dump=csv", "--bom"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("\xEF\xBB\xBFside,number,")) << run.out.substr(0, 20);
  // Record 1: the opaque bytes wrapped, the empty bytes column of an exact
  // name left empty; record 3's name bytes wrapped too.
  EXPECT_NE(run.out.find(",\"=\"\"01020304\"\"\",\"=\"\"0506\"\"\","), std::string::npos);
  EXPECT_NE(run.out.find("1,1,false,武将,,ぶしょう,,female"), std::string::npos);
  EXPECT_NE(run.out.find(",\"=\"\"8540011BB17FFD81\"\"\","), std::string::npos);
  // The mark goes with CSV only: asking for it with JSON is a usage error.
  EXPECT_EQ(dump({"--dump=json", "--bom"}).exitCode, kUsageExitCode);
}

TEST_F(DumpTest, UnknownDumpOptionsAreRefused) {
  // Near misses of valid options: an unknown format, an empty one, a letter too many, a letter too
  // few, and the right word in capitals. None may be taken for the option it resembles.
  for (const char* option : {"--dump=xml", "--dump=", "--dumpx", "--dump-al", "--dump=JSON"}) {
    const DumpRun run = dump({option});
    EXPECT_EQ(run.exitCode, kUsageExitCode) << option;
    EXPECT_EQ(run.out, "") << option;
    EXPECT_NE(run.err.find(option), std::string::npos) << run.err;
  }
}

TEST_F(DumpTest, AnOutputThatFailsIsNoCompleteDump) {
  // A stream without a buffer has its bad bit set from the start, so the run must check the
  // stream's state and not just finish.
  std::ostream broken(nullptr);  // every write fails, as on a full disk
  std::ostringstream err;
  EXPECT_EQ(runDump({"--dump"}, broken, err), kIoShortWrite);
  EXPECT_NE(err.str().find("could not be written"), std::string::npos) << err.str();
}

// One damaged file and the run-time error code it must lead to; arguments leaves out the dump
// option, so that the same list can also be given to the editor.
struct FailureCase {
  const char* what;
  std::vector<std::string> arguments;
  const char* fileToCut;  // cut to cutTo bytes, or removed when cutTo is negative
  long cutTo;
  int exitCode;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class DumpLoadFailure : public DumpTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(DumpLoadFailure, ReportsLikeTheEditor) {
  const FailureCase& c = GetParam();
  // Removal is marked by a negative number because 0 is itself a possible length to cut to.
  if (c.cutTo < 0)
    std::filesystem::remove(c.fileToCut);
  else
    std::filesystem::resize_file(c.fileToCut, static_cast<std::uintmax_t>(c.cutTo));

  std::vector<std::string> arguments = c.arguments;
  arguments.insert(arguments.begin(), "--dump=csv");
  const DumpRun run = dump(arguments);
  MemoryBackend keys;
  std::string editorReport;
  // The editor gets the same arguments without --dump=csv and meets the same damaged file. Its
  // report is the reference for the dump's error text, so the two cannot drift apart unnoticed.
  const int editorCode = runEditor(c.arguments, keys, editorReport);

  EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
  EXPECT_EQ(editorCode, c.exitCode) << c.what;
  EXPECT_EQ(run.err, editorReport) << c.what;
  EXPECT_NE(run.err.find("Runtime error " + std::to_string(c.exitCode)), std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, "") << c.what;
}

// A missing file gives 103 and a short one 100, on either side and for the save file as well. Both
// short cases lack exactly one byte, the closest a file can come to loading.
INSTANTIATE_TEST_SUITE_P(
    Files, DumpLoadFailure,
    testing::Values(FailureCase{"no base file", {}, "kvdata.q8", -1, 103},
                    FailureCase{"no second file", {"b.q8"}, "b.q8", -1, 103},
                    FailureCase{"short base file", {}, "kvdata.q8", kBaseFileEnd - 1, 100},
                    FailureCase{"no save file", {"-s3"}, "savedata.q8", -1, 103},
                    FailureCase{"save file short of slot 3",
                                {"-s3"},
                                "savedata.q8",
                                static_cast<long>(saveSlotLayout(3).end) - 1,
                                100}));

}  // namespace
