// The JSON dump: one array of objects, one object per record.
#pragma once

#include <iosfwd>
#include <vector>

#include "exchange/dump_entry.h"

void writeDumpJson(const std::vector<DumpSide>& sides, std::ostream& out);
