// The CSV reader: RFC 4180 quoting, both line ends, the byte-order mark,
// the line each row starts on, and the flaws it names.
#include "exchange/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "exchange/csv_rows.h"

namespace {

// Checks the CSV reader as a whole, its block scanners and the function that writes a field. A
// table of texts runs through readCsv, which turns the reader's views into plain strings that can
// be compared with the expected rows, flaw and line numbers. The scanners are compared directly
// with the byte-by-byte one, since a wrong bit might show in a parsed row only for some lengths.
// The writer is checked by its exact output and by reading that output back.
struct CsvRow {
  int line;
  std::vector<std::string> fields;
};

// The rows of text, each field copied out of its view.
struct CsvRead {
  std::vector<CsvRow> rows;
  std::string problem;
  int problemLine = 0;
};

// The fields are views that may refer to text or to store, and store ends with this call, so the
// result must own its strings.
CsvRead readCsv(std::string_view text) {
  TextStore store;
  const CsvViews views = readCsvViews(text, store);
  CsvRead read{{}, views.problem, views.problemLine};
  for (const CsvViewRow& row : views.rows)
    read.rows.push_back({row.line, {row.fields.begin(), row.fields.end()}});
  return read;
}

struct CsvCase {
  const char* what;
  std::string text;
  // For a text with a flaw, these are the rows completed before it; the row that holds the flaw is
  // left out.
  std::vector<CsvRow> rows;
  std::string problem = {};
  int problemLine = 0;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its description;
// otherwise it would dump the bytes of the struct.
void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.what; }

class ReadCsv : public testing::TestWithParam<CsvCase> {};

TEST_P(ReadCsv, GivesTheRowsOrTheFlaw) {
  const CsvCase& c = GetParam();
  const CsvRead read = readCsv(c.text);
  // Stops the test on a different count, because the loop indexes both lists by the expected size.
  ASSERT_EQ(read.rows.size(), c.rows.size());
  for (std::size_t r = 0; r < c.rows.size(); ++r) {
    EXPECT_EQ(read.rows[r].line, c.rows[r].line) << "row " << r;
    EXPECT_EQ(read.rows[r].fields, c.rows[r].fields) << "row " << r;
  }
  EXPECT_EQ(read.problem, c.problem);
  EXPECT_EQ(read.problemLine, c.problemLine);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadCsv,
    testing::Values(
        CsvCase{"CRLF line ends", "a,b\r\n1,2\r\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        CsvCase{
            "LF line ends, the last without one", "a,b\n1,2", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        CsvCase{"a byte-order mark",
                "\xEF\xBB\xBF"
                "a\r\n",
                {{1, {"a"}}}},
        CsvCase{"empty fields", ",x,\r\n", {{1, {"", "x", ""}}}},
        CsvCase{"empty lines are no rows", "a\n\n\nb\n", {{1, {"a"}}, {4, {"b"}}}},
        CsvCase{"quotes around commas, doubled quotes, line breaks",
                "\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\nnext\r\n",
                {{1, {"a,b", "say \"hi\"", "two\r\nlines"}}, {3, {"next"}}}},
        CsvCase{"a lone CR stays in the field", "a\rb\n", {{1, {"a\rb"}}}},
        CsvCase{"an unclosed quote",
                "a\n\"b\nc\n",
                {{1, {"a"}}},
                "a quoted field that is never closed",
                2},
        CsvCase{"text after a closing quote",
                "\"a\"b\n",
                {},
                "text after the closing quote of a field",
                1},
        CsvCase{"a quote inside a plain field",
                "x\na\"b\n",
                {{1, {"x"}}},
                "a quote inside a field that does not begin with one",
                2},
        // The reader tests 64 bytes at a time while that many are left;
        // a long last row keeps them there.
        CsvCase{"fields longer than the bytes tested at once",
                std::string(100, 'a') + "," + std::string(70, 'b') + "\r\n" + std::string(80, 'z') +
                    "\n",
                {{1, {std::string(100, 'a'), std::string(70, 'b')}}, {2, {std::string(80, 'z')}}}},
        CsvCase{
            "ends just past the bytes tested at once",
            std::string(64, 'a') + "," + std::string(63, 'b') + "\n" + std::string(80, 'z') + "\n",
            {{1, {std::string(64, 'a'), std::string(63, 'b')}}, {2, {std::string(80, 'z')}}}},
        CsvCase{"many short fields, quoted ones among them",
                "1,2,3,4,5,6,7,8,\"9,10\",11,12,13,14,15,16,17,18,19,20,21,22,23,24,"
                "\"say \"\"25\"\"\",26,27,28,29,30\n" +
                    std::string(80, 'z') + "\n",
                {{1, {"1",  "2",  "3",  "4",          "5",  "6",  "7",  "8",  "9,10", "11",
                      "12", "13", "14", "15",         "16", "17", "18", "19", "20",   "21",
                      "22", "23", "24", "say \"25\"", "26", "27", "28", "29", "30"}},
                 {2, {std::string(80, 'z')}}}},
        CsvCase{"lone CRs in a long field, one at its end",
                std::string(63, 'a') + "\rf\r" + std::string(60, '0') + "\r,x\r\n" +
                    std::string(80, 'z') + "\n",
                {{1, {std::string(63, 'a') + "\rf\r" + std::string(60, '0') + "\r", "x"}},
                 {2, {std::string(80, 'z')}}}},
        CsvCase{"a CR LF across the bytes tested at once",
                std::string(63, 'a') + "\r\n" + std::string(70, 'b') + ",c\n",
                {{1, {std::string(63, 'a')}}, {2, {std::string(70, 'b'), "c"}}}},
        CsvCase{"a quoted field longer than the bytes tested at once, short fields after it",
                "\"" + std::string(70, 'q') + "\",,2\n3,\"x\",4\r\n" + std::string(80, 'z') + "\n",
                {{1, {std::string(70, 'q'), "", "2"}},
                 {2, {"3", "x", "4"}},
                 {3, {std::string(80, 'z')}}}},
        CsvCase{"a row of more fields than any before it, then fewer",
                "a,b\n" + std::string(30, ',') + "\nc\n" + std::string(80, 'z') + "\n",
                {{1, {"a", "b"}},
                 {2, std::vector<std::string>(31)},
                 {3, {"c"}},
                 {4, {std::string(80, 'z')}}}},
        CsvCase{"a quote far into a plain field",
                "a\r\n" + std::string(70, '0') + "\"k,l\r\n" + std::string(80, 'z') + "\n",
                {{1, {"a"}}},
                "a quote inside a field that does not begin with one",
                2}));

// Every way of finding the stops gives the bits of the byte-by-byte one,
// from every place of a text with stops at the seams of 16 and 32 bytes and
// bytes past 0x7F among them, 64 bytes or fewer left.
TEST(CsvStops, EveryWayGivesTheBitsOfTheByteByByteOne) {
  const std::string alphabet = "ab,\"\r\n\xE3\x80";
  std::string text;
  // The i / 5 term shifts the walk through the eight characters, giving a run of ten bytes: a,
  // 0x80, 0xE3, LF, CR, CR, quote, comma, b, a. As ten does not divide 16, 32 or 64, the stops
  // fall at different offsets from one block to the next.
  for (std::size_t i = 0; i < 200; ++i) text += alphabet[(i * 7 + i / 5) % alphabet.size()];
  const char* const end = text.data() + text.size();
  // Of the 200 starting places, the last 63 have fewer than 64 bytes left, so short tails are
  // compared as well as full blocks.
  for (const char* at = text.data(); at != end; ++at) {
    const CsvBlockStops expected = csvStopsByByte(at, end);
    const auto place = at - text.data();
#if defined(__SSE2__)
    const CsvBlockStops sse2 = csvStopsBySse2(at, end);
    EXPECT_EQ(sse2.commas, expected.commas) << "SSE2 from " << place;
    EXPECT_EQ(sse2.others, expected.others) << "SSE2 from " << place;
#endif
#if defined(__x86_64__)
    // Being compiled for x86-64 does not mean that the processor has AVX2, and running its
    // instructions without it would end the test program. On such a machine this comparison is
    // skipped.
    if (__builtin_cpu_supports("avx2")) {
      const CsvBlockStops avx2 = csvStopsByAvx2(at, end);
      EXPECT_EQ(avx2.commas, expected.commas) << "AVX2 from " << place;
      EXPECT_EQ(avx2.others, expected.others) << "AVX2 from " << place;
    }
#endif
  }
}

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(csvField("plain"), "plain");
  EXPECT_EQ(csvField("a,b"), "\"a,b\"");
  EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(csvField("two\nlines"), "\"two\nlines\"");
  // What it writes reads back.
  for (const std::string text : {"a,b", "say \"hi\"", "x\r\ny", ""}) {
    // The second field is needed for the empty text: alone before the CR LF it could leave an
    // empty line, which gives no row. It also shows that the first field ends where it should,
    // even when it holds a comma or a line break.
    const CsvRead read = readCsv(csvField(text) + ",end\r\n");
    ASSERT_EQ(read.rows.size(), 1u) << text;
    // The parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_EQ(read.rows[0].fields, (std::vector<std::string>{text, "end"}));
  }
}

}  // namespace
