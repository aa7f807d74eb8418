// Strict UTF-8 decoding and encoding, and the inert form of a text.
#include "console/utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The top bit of each of eight bytes. A word that has none of them set holds eight ASCII bytes,
// whatever the machine's byte order.
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

bool isContinuation(std::uint8_t byte) { return (byte & 0xC0u) == 0x80u; }

// The length of the valid sequence at the start of text, and its character;
// 0 when the first byte begins none.
std::size_t validSequence(std::string_view text, char32_t& character) {
  // Reads the first byte unchecked, so text must not be empty; the callers test that first.
  const auto lead = static_cast<std::uint8_t>(text[0]);
  std::size_t length = 0;
  char32_t smallest = 0;
  if (lead < 0x80) {
    character = lead;
    return 1;
  }
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII. A stray
  // continuation byte, 0x80 to 0xBF, also falls through to the 0 below.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1Fu;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0Fu;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07u;
    smallest = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid, and the loop below may index up to
  // length without a check.
  if (text.size() < length) return 0;
  for (std::size_t at = 1; at < length; ++at) {
    const auto byte = static_cast<std::uint8_t>(text[at]);
    if (!isContinuation(byte)) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    character = (character << 6) | (byte & 0x3Fu);
  }
  const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
  // The lead byte alone cannot rule these out: E0 80 AF decodes to 0x2F, below 0x800, and F4 90 80
  // 80 to 0x110000.
  if (character < smallest || character > 0x10FFFF || surrogate) return 0;
  return length;
}

bool isControlCharacter(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

}  // namespace

std::string utf8Of(char32_t character) {
  std::string text;
  if (character < 0x80) {
    text += static_cast<char>(character);
  } else if (character < 0x800) {
    text += static_cast<char>(0xC0 | (character >> 6));
    text += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    text += static_cast<char>(0xE0 | (character >> 12));
    text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (character >> 18));
    text += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (character & 0x3F));
  }
  return text;
}

std::u32string decodeUtf8(std::string_view text, char32_t replacement) {
  std::u32string characters;
  while (!text.empty()) {
    char32_t character = 0;
    const std::size_t length = validSequence(text, character);
    characters += length == 0 ? replacement : character;
    // After a bad byte only that one is dropped, so decoding picks up again at the next: E2 82 41
    // gives two replacements and then 'A'.
    text.remove_prefix(length == 0 ? 1 : length);
  }
  return characters;
}

std::size_t firstInvalidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    // The common case, ASCII, taken eight bytes at a time without a call.
    std::uint64_t eight = 0;
    // Near the end fewer than eight bytes remain, and the copy would read past the text.
    if (text.size() - at >= sizeof eight) {
      std::memcpy(&eight, text.data() + at, sizeof eight);
      if ((eight & kHighBits) == 0) {
        at += sizeof eight;
        continue;
      }
    }
    // Steps singly through the ASCII before a non-ASCII byte in the block, or through the last few
    // bytes.
    if (static_cast<std::uint8_t>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    char32_t character = 0;
    const std::size_t length = validSequence(text.substr(at), character);
    if (length == 0) return at;
    at += length;
  }
  return std::string_view::npos;
}

namespace {

// Valid UTF-8 without a control character, the usual title and status row,
// is its own inert form.
bool isInert(std::string_view text) {
  while (!text.empty()) {
    char32_t character = 0;
    const std::size_t length = validSequence(text, character);
    if (length == 0 || isControlCharacter(character)) return false;
    text.remove_prefix(length);
  }
  return true;
}

}  // namespace

std::string inertUtf8(std::string_view text) {
  if (isInert(text)) return std::string(text);
  std::string inert;
  // Invalid bytes are already '?' here, so the loop only has control characters left to replace.
  for (const char32_t character : decodeUtf8(text, U'?'))
    inert += isControlCharacter(character) ? std::string("?") : utf8Of(character);
  return inert;
}

std::string codePointName(char32_t character) {
  // Room for "U+", at most eight hexadecimal digits and the terminating zero.
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
  return name;
}
