// The echoed input line behind readNumber and readTextLine: at most 126
// bytes for numbers, BS erases a character, ESC the line (on an empty
// number line it leaves the prompt), RETURN echoes CR LF. Numbers are taken
// from the line one word at a time; what is left waits for the next call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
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

// What ESC does on the input line: erase what was typed, and cancel when
// nothing is typed (the number prompts); or cancel at once.
enum class LineEscape { EraseThenCancel, Cancel };

// A line of text as typed: its Shift-JIS bytes, and the first character
// on it that has no Shift-JIS form (0 when there is none). Such a
// character stands on the line as "?", one byte of it, until erased.
struct TypedLine {
  std::string bytes;
  char32_t untypable = 0;
  bool operator==(const TypedLine&) const = default;
};

// Reads a line of text on the same echoed, editable line, starting from
// prefill (echoed at the cursor as if typed): at most capacity bytes, a key
// that would go beyond is not taken. nullopt when ESC cancels. RETURN
// echoes CR LF as for a number.
std::optional<TypedLine> readTextLine(std::string_view prefill, std::size_t capacity,
                                      LineEscape escape);

// Forgets any rest of a line (start of a session, tests).
void resetLineInput();
