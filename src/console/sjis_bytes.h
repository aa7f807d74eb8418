// What a single byte of Shift-JIS text is: the first or second half of a
// double-byte character, a control byte, or the lead of a user-defined
// character. The screen and the file texts sort bytes by these alike.
#pragma once

#include <cstdint>

bool isSjisLeadByte(std::uint8_t byte);
bool isSjisTrailByte(std::uint8_t byte);
// 00-1F and 7F: each takes a cell but has no glyph of its own.
bool isControlByte(std::uint8_t byte);
// F0-F9: the user-defined rows, which decode to private-use characters that
// no font shows.
bool isUserDefinedLead(std::uint8_t byte);
