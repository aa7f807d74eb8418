// The echoed input line behind readNumber: at most 126 bytes, BS erases a
// character, ESC the line, RETURN echoes CR LF. Numbers are taken from the
// line one word at a time; what is left waits for the next call.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Reads the next number of the echoed input line; nullopt when the next
// word is not a number, in which case the rest of the line is dropped.
std::optional<std::int32_t> readNumber();

// Parses one word: "+" or "-", then decimal digits or "$" and hexadecimal
// digits, within 32 bits. nullopt when the word is not such a number.
std::optional<std::int32_t> parseNumberWord(std::string_view word);

// Forgets any rest of a line (start of a session, tests).
void resetLineInput();
