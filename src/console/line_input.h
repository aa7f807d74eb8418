// The echoed input line behind readNumber: at most 126 bytes, BS erases a
// character, ESC the line (on an empty line it leaves the prompt), RETURN
// echoes CR LF. Numbers are taken from the line one word at a time; what is
// left waits for the next call.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// What readNumber took: the number, or nullopt when the next word is not a
// number (the rest of the line is then dropped) or when ESC on an empty
// line left the prompt, which cancelled tells apart.
struct NumberInput {
  std::optional<std::int32_t> number;
  bool cancelled = false;
};

// Reads the next number of the echoed input line.
NumberInput readNumber();

// Parses one word: "+" or "-", then decimal digits or "$" and hexadecimal
// digits, within 32 bits. nullopt when the word is not such a number.
std::optional<std::int32_t> parseNumberWord(std::string_view word);

// Forgets any rest of a line (start of a session, tests).
void resetLineInput();
