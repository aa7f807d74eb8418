// The text dump: the roster's header, rule and two lines per entry in UTF-8,
// and a third line with the bytes the roster does not show.
#pragma once

#include <iosfwd>
#include <vector>

#include "exchange/dump_entry.h"

void writeDumpText(const std::vector<DumpSide>& sides, std::ostream& out);
