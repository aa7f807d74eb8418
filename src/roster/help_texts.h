// The help screen's rows in Shift-JIS, in the language in force.
#pragma once

#include <string>
#include <vector>

// At most 24 rows of at most 79 bytes each: the last cell of the screen is
// never written, so the help never scrolls.
const std::vector<std::string>& helpScreenRows();
