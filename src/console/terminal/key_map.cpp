// Terminal key codes, typed characters and stray escape sequences to key bytes.
#include "console/terminal/key_map.h"

#include <curses.h>

#include <cstdint>
#include <stdexcept>

#include "console/keys.h"
#include "console/sjis.h"
#include "console/utf8.h"

namespace {

// Turns terminal input into key bytes: curses key codes through a table, typed characters through
// the CP932 conversion. Keys without a character become two bytes, kNoCharacterKey and a code,
// while an empty result means that the input has no key bytes. The extra escape sequences are
// paired with curses key codes, so they lead into the same table. Two further functions judge the
// input after an ESC: what the waiting input makes of it, and whether the bytes gathered so far
// form a whole sequence.
struct KeyCodeEntry {
  int keyCode;
  std::uint8_t code;  // the old keyboard's code byte, after the 0
};

// KEY_F(13) to KEY_F(22) stand for Shift with F1 to F10. F11 and F12 have no entry and yield no
// bytes.
const KeyCodeEntry kKeyCodes[] = {
    {KEY_UP, kKeyUp},
    {KEY_LEFT, kKeyLeft},
    {KEY_RIGHT, kKeyRight},
    {KEY_DOWN, kKeyDown},
    {KEY_PPAGE, kKeyRollUp},
    {KEY_NPAGE, kKeyRollDown},
    {KEY_IC, kKeyIns},
    {KEY_DC, kKeyDel},
    {KEY_HOME, kKeyHomeClr},
    {KEY_END, kKeyHelp},
    {KEY_F(1), functionKey(1)},
    {KEY_F(2), functionKey(2)},
    {KEY_F(3), functionKey(3)},
    {KEY_F(4), functionKey(4)},
    {KEY_F(5), functionKey(5)},
    {KEY_F(6), functionKey(6)},
    {KEY_F(7), functionKey(7)},
    {KEY_F(8), functionKey(8)},
    {KEY_F(9), functionKey(9)},
    {KEY_F(10), functionKey(10)},
    {KEY_F(13), shiftFunctionKey(1)},
    {KEY_F(14), shiftFunctionKey(2)},
    {KEY_F(15), shiftFunctionKey(3)},
    {KEY_F(16), shiftFunctionKey(4)},
    {KEY_F(17), shiftFunctionKey(5)},
    {KEY_F(18), shiftFunctionKey(6)},
    {KEY_F(19), shiftFunctionKey(7)},
    {KEY_F(20), shiftFunctionKey(8)},
    {KEY_F(21), shiftFunctionKey(9)},
    {KEY_F(22), shiftFunctionKey(10)},
};

// Each key code used here needs an entry in kKeyCodes, or the sequence would yield no bytes: ESC
// [1;2P becomes KEY_F(13) and from there shiftFunctionKey(1).
const ExtraKeySequence kExtraKeys[] = {
    {"\x1b[1;2P", KEY_F(13)},  {"\x1b[1;2Q", KEY_F(14)},  {"\x1b[1;2R", KEY_F(15)},
    {"\x1b[1;2S", KEY_F(16)},  {"\x1b[15;2~", KEY_F(17)}, {"\x1b[17;2~", KEY_F(18)},
    {"\x1b[18;2~", KEY_F(19)}, {"\x1b[19;2~", KEY_F(20)}, {"\x1b[20;2~", KEY_F(21)},
    {"\x1b[21;2~", KEY_F(22)}, {"\x1b[1~", KEY_HOME},     {"\x1b[H", KEY_HOME},
    {"\x1bOH", KEY_HOME},      {"\x1b[7~", KEY_HOME},     {"\x1b[4~", KEY_END},
    {"\x1b[F", KEY_END},       {"\x1bOF", KEY_END},       {"\x1b[8~", KEY_END},
};

}  // namespace

std::string keyCodeBytes(int keyCode) {
  if (keyCode == KEY_ENTER) return "\r";
  if (keyCode == KEY_BACKSPACE) return "\b";
  for (const KeyCodeEntry& entry : kKeyCodes)
    if (entry.keyCode == keyCode) return {kNoCharacterKey, static_cast<char>(entry.code)};
  return {};
}

std::string characterBytes(char32_t character) {
  if (character == U'\n') return "\r";
  if (character == 0x7F) return "\b";
  if (character < 0x80) return std::string(1, static_cast<char>(character));
  // Surrogates and values past the Unicode range are no characters, so they give nothing, unlike a
  // real character that CP932 lacks.
  if (character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) return {};
  try {
    return toSjis(utf8Of(character));
  } catch (const std::runtime_error&) {
    // The key press still yields something the caller can recognise with isUntypableKey, for
    // example for an emoji.
    return {kNoCharacterKey, static_cast<char>(kKeyUntypable)};
  }
}

bool isUntypableKey(std::string_view keyBytes) {
  return keyBytes.size() == 2 && static_cast<std::uint8_t>(keyBytes[0]) == kNoCharacterKey &&
         static_cast<std::uint8_t>(keyBytes[1]) == kKeyUntypable;
}

EscapeMeaning escapeMeaning(const std::optional<TerminalInput>& waiting) {
  if (!waiting) return EscapeMeaning::EscapeKey;
  // A key code is a number of another kind than a character, so isKeyCode is tested before the
  // value is compared.
  const bool introducer = !waiting->isKeyCode && (waiting->value == '[' || waiting->value == 'O');
  return introducer ? EscapeMeaning::UnknownSequence : EscapeMeaning::DroppedBeforeKey;
}

bool escapeSequenceComplete(std::string_view bytesAfterEscape) {
  if (bytesAfterEscape.empty()) return false;
  const char introducer = bytesAfterEscape.front();
  if (introducer == '[') {
    if (bytesAfterEscape.size() < 2) return false;
    const auto last = static_cast<unsigned char>(bytesAfterEscape.back());
    // Digits and semicolons lie below 0x40, so "[15;2" is still incomplete and the final "~"
    // (0x7E) ends it.
    return last >= 0x40 && last <= 0x7E;
  }
  // After O exactly one more byte is awaited, as in "OH".
  if (introducer == 'O') return bytesAfterEscape.size() >= 2;
  return true;
}

std::span<const ExtraKeySequence> extraKeySequences() { return kExtraKeys; }
