// Terminal key codes, typed characters and stray escape sequences to key bytes.
#include "console/terminal/key_map.h"

#include <curses.h>

#include <cstdint>
#include <stdexcept>

#include "console/sjis.h"
#include "console/utf8.h"

namespace {

constexpr char kNoCharacterKey = 0;

struct KeyCodeEntry {
  int keyCode;
  std::uint8_t code;  // the old keyboard's code byte, after the 0
};

const KeyCodeEntry kKeyCodes[] = {
    {KEY_UP, 0x3A},    {KEY_LEFT, 0x3B},  {KEY_RIGHT, 0x3C}, {KEY_DOWN, 0x3D},  {KEY_PPAGE, 0x36},
    {KEY_NPAGE, 0x37}, {KEY_IC, 0x38},    {KEY_DC, 0x39},    {KEY_HOME, 0x3E},  {KEY_END, 0x3F},
    {KEY_F(1), 0x62},  {KEY_F(2), 0x63},  {KEY_F(3), 0x64},  {KEY_F(4), 0x65},  {KEY_F(5), 0x66},
    {KEY_F(6), 0x67},  {KEY_F(7), 0x68},  {KEY_F(8), 0x69},  {KEY_F(9), 0x6A},  {KEY_F(10), 0x6B},
    {KEY_F(13), 0x82}, {KEY_F(14), 0x83}, {KEY_F(15), 0x84}, {KEY_F(16), 0x85}, {KEY_F(17), 0x86},
    {KEY_F(18), 0x87}, {KEY_F(19), 0x88}, {KEY_F(20), 0x89}, {KEY_F(21), 0x8A}, {KEY_F(22), 0x8B},
};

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
  if (character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) return {};
  try {
    return toSjis(utf8Of(character));
  } catch (const std::runtime_error&) {
    return {};
  }
}

EscapeMeaning escapeMeaning(const std::optional<TerminalInput>& waiting) {
  if (!waiting) return EscapeMeaning::EscapeKey;
  const bool introducer = !waiting->isKeyCode && (waiting->value == '[' || waiting->value == 'O');
  return introducer ? EscapeMeaning::UnknownSequence : EscapeMeaning::DroppedBeforeKey;
}

bool escapeSequenceComplete(std::string_view bytesAfterEscape) {
  if (bytesAfterEscape.empty()) return false;
  const char introducer = bytesAfterEscape.front();
  if (introducer == '[') {
    if (bytesAfterEscape.size() < 2) return false;
    const auto last = static_cast<unsigned char>(bytesAfterEscape.back());
    return last >= 0x40 && last <= 0x7E;
  }
  if (introducer == 'O') return bytesAfterEscape.size() >= 2;
  return true;
}

std::span<const ExtraKeySequence> extraKeySequences() { return kExtraKeys; }
