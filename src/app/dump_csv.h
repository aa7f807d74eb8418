// The CSV dump: a header row, then one row per record.
#pragma once

#include <iosfwd>
#include <vector>

#include "app/dump_entry.h"

void writeDumpCsv(const std::vector<DumpSide>& sides, std::ostream& out);
