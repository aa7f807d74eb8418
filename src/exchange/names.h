// Names between their Shift-JIS bytes and UTF-8 text, and bytes in hex: the
// terms in which the dump shows a record and the import reads it back.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The name bytes as UTF-8: 0 bytes are blanks, trailing blanks are dropped,
// and a byte or pair that does not stand for a printable character becomes
// one U+FFFD per byte, so that no control byte passes and widths hold.
std::string decodeName(std::span<const std::uint8_t> bytes);

// The bytes of a name's text: CP932, then 0 bytes up to size. problem is
// empty, or says why the text gives no such bytes: a character without a
// Shift-JIS form, more than size bytes, or a text that decodeName would not
// give back (a control character, a blank at the end, U+FFFD).
struct EncodedName {
  std::vector<std::uint8_t> bytes;
  std::string problem;
};
EncodedName encodeName(std::string_view text, std::size_t size);

// True when the text is all there is to the bytes: encodeName of
// decodeName gives the same bytes. Otherwise the dump adds the bytes in hex.
bool isExactName(std::span<const std::uint8_t> bytes);

// Upper-case hexadecimal, two digits a byte, in order.
std::string hexBytes(std::span<const std::uint8_t> bytes);
// Exactly 2 * bytes.size() hexadecimal digits of either case, into bytes;
// false, and bytes as they were, otherwise.
bool parseHex(std::string_view text, std::span<std::uint8_t> bytes);

// A text in double quotes with JSON escapes, so that a message stays one
// line whatever the text holds.
std::string quotedText(std::string_view text);
