// What a single byte of Shift-JIS text is: the first or second half of a
// double-byte character, a control byte, or the lead of a user-defined
// character. The screen and the file texts sort bytes by these alike.
#pragma once

#include <cstdint>

// Inline: the painter and the import ask of every byte of every name.
constexpr bool isSjisLeadByte(std::uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

constexpr bool isSjisTrailByte(std::uint8_t byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// 00-1F and 7F: each takes a cell but has no glyph of its own.
constexpr bool isControlByte(std::uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

// F0-F9: the user-defined rows, which decode to private-use characters that
// no font shows.
constexpr bool isUserDefinedLead(std::uint8_t byte) { return byte >= 0xF0 && byte <= 0xF9; }
