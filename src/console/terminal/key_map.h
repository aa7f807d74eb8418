// The one place where terminal keys become the old keyboard's bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The bytes of a key that ncurses reports as a key code (KEY_UP, KEY_F(1),
// ...): 0 and the old keyboard's code for a key without a character, 13 for
// KEY_ENTER, 8 for KEY_BACKSPACE; empty for a key the old keyboard lacks.
std::string keyCodeBytes(int keyCode);

// The bytes of a typed character: ASCII as it is (RETURN as 13, DEL as BS),
// any other character in CP932 so that names and numbers can be typed in
// a UTF-8 locale too. One that CP932 has no form for (an emoji, 𠮷) gives
// the key kKeyUntypable, 0 and its code, which only a text prompt takes,
// to say which character it refuses; empty for what is no character (a
// surrogate, or past U+10FFFF).
std::string characterBytes(char32_t character);
// True for the bytes characterBytes gives a character without a CP932 form.
bool isUntypableKey(std::string_view keyBytes);

// One input as wget_wch hands it over: a typed character, or a key code
// (KEY_UP, KEY_RESIZE, ...).
struct TerminalInput {
  bool isKeyCode = false;
  std::uint32_t value = 0;
};

// What an ESC stands for, by the input that was already waiting right
// after it. Nothing waiting: the ESC key. "[" or "O": the start of an escape
// sequence that ncurses does not know (an Alt or Ctrl form of a key, a key
// of another terminal), swallowed with the ESC up to its final byte. Any
// other input is a key typed at once after the ESC (a fast typist, or a
// link that delivers both in one burst): the ESC is dropped and that key
// acts as itself, as on the old machine.
enum class EscapeMeaning { EscapeKey, UnknownSequence, DroppedBeforeKey };
EscapeMeaning escapeMeaning(const std::optional<TerminalInput>& waiting);

// For the bytes after an ESC that begin an unknown escape sequence: true
// once the last byte ends it. CSI ("[" ...) ends at its final byte 40-7E,
// SS3 ("O" x) after one more byte, anything else after its first byte.
bool escapeSequenceComplete(std::string_view bytesAfterEscape);

// Sequences that some terminfo entries lack, with the key code they stand
// for: Shift+F1..F10 as xterm sends them, and the other Home and End forms.
struct ExtraKeySequence {
  const char* sequence;
  int keyCode;
};
std::span<const ExtraKeySequence> extraKeySequences();
