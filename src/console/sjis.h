// Conversion between UTF-8 and Shift-JIS (code page 932).
#pragma once

#include <string>
#include <string_view>

// Converts a UTF-8 text to CP932 bytes; throws std::runtime_error when a
// character has no CP932 form. Fixed screen texts pass through here once.
std::string toSjis(std::string_view utf8);

// The same for a text from outside (a name of a dump or an import), where a
// character without a CP932 form is common: false then, sjis unspecified.
bool encodeSjis(std::string_view utf8, std::string& sjis);

// Decodes one Shift-JIS character (one byte, or a lead and a trail byte) to
// UTF-8; empty when it does not decode.
std::string sjisCharToUtf8(std::string_view bytes);
