// The roster page: ten entries of two lines each in the list window, and
// the page indicator.
#pragma once

#include <cstdint>
#include <string>

// The right-aligned decimal text of value in exactly width bytes (width 0:
// as many as value has digits); higher digits that do not fit are dropped.
std::string formatDecimal(std::uint16_t value, int width);

// Repaints page currentPage of side and leaves the cursor at column 1 of
// its entry; with resetCursor that is the first entry.
void paintPage(int side, bool resetCursor);
