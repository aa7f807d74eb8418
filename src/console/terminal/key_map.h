// The one place where terminal keys become the old keyboard's bytes.
#pragma once

#include <span>
#include <string>
#include <string_view>

// The bytes of a key that ncurses reports as a key code (KEY_UP, KEY_F(1),
// ...): 0 and the old keyboard's code for a key without a character, 13 for
// KEY_ENTER, 8 for KEY_BACKSPACE; empty for a key the old keyboard lacks.
std::string keyCodeBytes(int keyCode);

// The bytes of a typed character: ASCII as it is (RETURN as 13, DEL as BS),
// any other character in CP932 so that names and numbers can be typed in
// a UTF-8 locale too; empty when CP932 has no form for it.
std::string characterBytes(char32_t character);

// For the bytes that followed an ESC in one burst (an Alt key, or an escape
// sequence ncurses does not know): true once the last byte ends it. CSI
// ("[" ...) ends at its final byte 40-7E, SS3 ("O" x) after one more byte,
// anything else after its first byte.
bool escapeSequenceComplete(std::string_view bytesAfterEscape);

// Sequences that some terminfo entries lack, with the key code they stand
// for: Shift+F1..F10 as xterm sends them, and the other Home and End forms.
struct ExtraKeySequence {
  const char* sequence;
  int keyCode;
};
std::span<const ExtraKeySequence> extraKeySequences();
