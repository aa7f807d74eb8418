// UTF-8 to characters and back, and text made inert for the terminal's
// title and status row.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 form of one character (at most U+10FFFF; not a surrogate).
std::string utf8Of(char32_t character);

// The characters of a UTF-8 text; each byte that does not belong to a valid
// sequence (overlong forms, surrogates and values past U+10FFFF included)
// becomes one replacement character.
std::u32string decodeUtf8(std::string_view text, char32_t replacement);
// The offset of the first byte that begins no valid sequence; npos when the
// whole text is UTF-8.
std::size_t firstInvalidUtf8(std::string_view text);

// The text with every byte that is not valid UTF-8 and every control
// character (C0, DEL and C1, which some terminals obey as controls) turned
// into '?', so that nothing in it can move the cursor or begin a control
// sequence; the rest stays as it is.
std::string inertUtf8(std::string_view text);

// The character's Unicode name in messages that cannot show it: "U+1F600",
// four hexadecimal digits at least.
std::string codePointName(char32_t character);
