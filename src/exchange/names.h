// Names between their Shift-JIS bytes and UTF-8 text, and bytes in hex: the
// terms in which the dump shows a record and the import reads it back.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/name_rules.h"

// The name bytes as UTF-8: 0 bytes are blanks, trailing blanks are dropped,
// and a byte or pair that does not stand for a printable character becomes
// one U+FFFD per byte, so that no control byte passes and widths hold.
std::string decodeName(std::span<const std::uint8_t> bytes);
// decodeName(bytes) == text, without building decodeName's text.
bool decodesTo(std::span<const std::uint8_t> bytes, std::string_view text);

// The bytes of a name's text for its field: CP932, taken and turned as the
// name editor takes and turns a typed line (check: the field's checkName),
// then 0 bytes up to size. problem is empty, or says why the text gives no
// such bytes: a character without a Shift-JIS form, a text that decodeName
// would not give back (a control character, a blank at the end, U+FFFD), or
// a character the field refuses, in the name editor's words.
struct EncodedName {
  std::vector<std::uint8_t> bytes;
  std::string problem;
};
EncodedName encodeName(std::string_view text, NameCheck check, std::size_t size);

// True when the text is all there is to the bytes: the CP932 form of
// decodeName's text, padded with 0 bytes, is the same bytes. Otherwise the
// dump adds the bytes in hex.
bool isExactName(std::span<const std::uint8_t> bytes);
// The bytes of a name as --diff and the text dump add them beside its text,
// "[889F810000000000]", where the text does not say it all; empty where it
// does.
std::string inexactNameBytes(std::span<const std::uint8_t> bytes);

// Upper-case hexadecimal, two digits a byte, in order.
std::string hexBytes(std::span<const std::uint8_t> bytes);
// Exactly 2 * bytes.size() hexadecimal digits of either case, into bytes;
// false, and bytes as they were, otherwise; at most 64 bytes, more than any
// field of a record holds.
bool parseHex(std::string_view text, std::span<std::uint8_t> bytes);
// The value of each byte as a hex digit of either case, -1 for none.
inline constexpr std::array<std::int8_t, 256> kHexDigitValues = [] {
  std::array<std::int8_t, 256> digits{};
  digits.fill(-1);
  for (unsigned char c = '0'; c <= '9'; ++c) digits[c] = static_cast<std::int8_t>(c - '0');
  for (unsigned char c = 'A'; c <= 'F'; ++c) {
    digits[c] = static_cast<std::int8_t>(10 + c - 'A');
    digits[c + ('a' - 'A')] = static_cast<std::int8_t>(10 + c - 'A');
  }
  return digits;
}();
// The digits as hexBytes writes them.
inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";
// Each byte's two digits so, to be compared with a text's two at once.
inline constexpr std::array<std::uint16_t, 256> kUpperHexPairs = [] {
  std::array<std::uint16_t, 256> pairs{};
  for (std::size_t byte = 0; byte < pairs.size(); ++byte) {
    // In the order of the bytes in memory, as std::memcpy reads two chars.
    const auto high = static_cast<unsigned char>(kUpperHexDigits[byte >> 4]);
    const auto low = static_cast<unsigned char>(kUpperHexDigits[byte & 0x0F]);
    pairs[byte] = static_cast<std::uint16_t>(
        std::endian::native == std::endian::little ? low << 8 | high : high << 8 | low);
  }
  return pairs;
}();

// Whether parseHex would read text into exactly these bytes, without
// writing them. Inline: the import asks it of every opaque field of every
// record.
inline bool hexGives(std::string_view text, std::span<const std::uint8_t> bytes) {
  if (text.size() != 2 * bytes.size()) return false;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const std::uint8_t byte = bytes[at];
    // The dump's own digits first, then those of either case.
    std::uint16_t pair = 0;
    std::memcpy(&pair, text.data() + 2 * at, sizeof pair);
    if (pair == kUpperHexPairs[byte]) continue;
    if (kHexDigitValues[static_cast<unsigned char>(text[2 * at])] != byte >> 4 ||
        kHexDigitValues[static_cast<unsigned char>(text[2 * at + 1])] != (byte & 0x0F))
      return false;
  }
  return true;
}

// A text in double quotes with JSON escapes, so that a message stays one
// line whatever the text holds.
std::string quotedText(std::string_view text);
