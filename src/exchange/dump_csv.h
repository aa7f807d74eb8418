// The CSV dump: a header row, then one row per record.
#pragma once

#include <iosfwd>
#include <vector>

#include "exchange/dump_entry.h"

// forSpreadsheets (--bom): a UTF-8 byte-order mark first, and every hex
// value written as ="..." so that a spreadsheet keeps it as text.
void writeDumpCsv(const std::vector<DumpSide>& sides, std::ostream& out, bool forSpreadsheets);
