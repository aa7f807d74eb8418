// CSV as RFC 4180 has it: fields separated by commas, rows by CRLF (a lone
// LF is taken too), a field in double quotes may hold commas, line breaks
// and doubled quotes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/text_store.h"

// The field as it goes into a row: quoted only when it holds a comma, a
// quote or a line break, with each quote inside doubled.
std::string csvField(const std::string& text);

// A row of the text: the line it starts on and its fields. Each field is a
// view into the text, or into the store for a quoted field that held
// doubled quotes.
struct CsvViewRow {
  int line;  // 1-based line of the text where the row starts
  std::vector<std::string_view> fields;
};

struct CsvBlockStops;

// Reads the rows of text one at a time, a UTF-8 byte-order mark before them
// passed over. A last line without a line end is a row too; an empty line is
// none. The rows stop at the first flaw (an unclosed quote, text after a
// closing quote, a quote inside a field that is not quoted), which problem
// then names at problemLine.
class CsvReader {
 public:
  CsvReader(std::string_view text, TextStore& store);

  // The next row into row, whose fields' room is reused; false at the end of
  // the text or at a flaw.
  bool next(CsvViewRow& row);
  // The same for a reader that takes each field as it is found:
  // fields.add(start, end) for one that is not quoted, fields.add(text) for
  // one that is, and for the fields that commas end within 64 bytes,
  // fields.addRun(block, commas, start) (a bit of commas for each comma of
  // block, the first field from start on), which gives where the next field
  // starts; line then the line the row starts on. In csv_rows.h.
  template <class Fields>
  [[gnu::always_inline]] inline bool nextInto(Fields& fields, int& line);
  const std::string& problem() const { return problem_; }
  int problemLine() const { return problemLine_; }

 private:
  class StopBits;
  class FieldRoom;
  // What follows a quoted field.
  enum class After { NextField, RowEnd, Flaw };

  // The stops of up to 64 bytes from at on, by the machine's best way
  // (AVX2, SSE2 or byte by byte), chosen once. Out of the reading of the
  // fields, which then keeps its own in registers.
  static CsvBlockStops (*const stopsFrom)(const char* at, const char* end);
  // Inline in nextInto, which keeps the stops in registers.
  template <class Fields>
  [[gnu::always_inline]] inline bool readRow(StopBits& stops, Fields& fields, int& line);
  // Where the row from at_ on begins, past empty lines.
  [[gnu::always_inline]] inline const char* passEmptyLines(StopBits& stops);
  // The quoted field at at_ into fields, start then where the next field
  // begins.
  template <class Fields>
  [[gnu::always_inline]] inline After addQuoted(StopBits& stops, Fields& fields,
                                                const char*& start);
  bool atLineEnd() const;
  // Out of the way of the reading, which meets it once at most.
  [[gnu::cold, gnu::noinline]] void fail(const char* problem, int line);
  bool readQuoted(std::string_view& field);

  const char* at_;
  const char* end_;
  TextStore& store_;
  // The commas, and the quotes and line-end bytes, of up to 64 bytes from
  // block_ on, a bit for each (the lowest for the first) that the rows have
  // not passed.
  const char* block_;
  std::uint64_t commas_;
  std::uint64_t others_;
  int line_ = 1;
  std::string problem_;
  int problemLine_ = 0;
};

// All the rows of text at once, as CsvReader reads them, and its flaw.
struct CsvViews {
  std::vector<CsvViewRow> rows;
  std::string problem;
  int problemLine = 0;
};
CsvViews readCsvViews(std::string_view text, TextStore& store);
