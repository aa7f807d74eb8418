// The classes of single Shift-JIS bytes.
#include "console/sjis_bytes.h"

// Half-width katakana, A1-DF, fall between the two ranges.
bool isSjisLeadByte(std::uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// 41, ASCII "A", passes too, so only a lead byte before it makes it a trail.
bool isSjisTrailByte(std::uint8_t byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

bool isControlByte(std::uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

bool isUserDefinedLead(std::uint8_t byte) { return byte >= 0xF0 && byte <= 0xF9; }
