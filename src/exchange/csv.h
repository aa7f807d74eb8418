// CSV as RFC 4180 has it: fields separated by commas, rows by CRLF (a lone
// LF is taken too), a field in double quotes may hold commas, line breaks
// and doubled quotes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/text_store.h"

// The field as it goes into a row: quoted only when it holds a comma, a
// quote or a line break, with each quote inside doubled.
std::string csvField(const std::string& text);

// The rows of text, a UTF-8 byte-order mark before them passed over. A
// last line without a line end is a row too; an empty line is none. Each
// field is a view into text, or into store for a quoted field that held
// doubled quotes. problem is empty, or names the first flaw (an unclosed
// quote, text after a closing quote, a quote inside a field that is not
// quoted) at problemLine, and rows stop before it.
struct CsvViewRow {
  int line;  // 1-based line of the text where the row starts
  std::vector<std::string_view> fields;
};
struct CsvViews {
  std::vector<CsvViewRow> rows;
  std::string problem;
  int problemLine = 0;
};
CsvViews readCsvViews(std::string_view text, TextStore& store);
