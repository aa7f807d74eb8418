// Shift-JIS text by characters, and the one form in which names are
// compared and the kana name is stored: half-width katakana.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The bytes of the character that text starts with: 2 for a lead byte with
// a trail byte after it, otherwise 1 (0 for an empty text).
std::size_t sjisCharSize(std::string_view text);

// Hiragana and full-width katakana as half-width katakana, a voiced or
// semi-voiced kana as its base followed by its own mark (ガ and が give
// ｶﾞ, two bytes); the long-vowel sign, the marks and the Japanese
// punctuation as their half-width forms. Every other character, and kana
// without a half-width form (ヮ, ヰ, ヵ...), stays as it is.
std::string toHalfWidthKana(std::string_view sjis);

// True when needle stands in text, both taken in half-width kana, starting
// at a character of text (never from the second byte of one character) and
// not ending just before a voicing mark of text that needle lacks (は does
// not find ﾊﾟ). An empty needle is found everywhere.
bool kanaTextContains(std::string_view text, std::string_view needle);
