// What the two name fields hold, for the name editor and the import alike:
// which characters each takes, what a text given for the kana name is
// turned into, and the words that say why a character is refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/language.h"

enum class NameRefusal {
  None,
  NoShiftJisForm,   // said by the name's reader, which meets the character first
  NotDoubleByte,    // the kanji name
  NoHalfWidthForm,  // the kana name
  KanjiNameFull,
  KanaNameFull,
};

// A name's Shift-JIS text checked for its field: the field's bytes, not yet
// padded, or why the first character refused is refused (character points
// into the text checked).
struct CheckedName {
  std::string bytes;
  NameRefusal refusal = NameRefusal::None;
  std::string_view character;
};
using NameCheck = CheckedName (*)(std::string_view sjis);

// Double-byte characters, 8 bytes at most. An empty text passes: whether a
// record may lose its name is the record's question, not the field's.
CheckedName checkKanjiName(std::string_view sjis);
// Half-width characters, 10 bytes at most; hiragana and full-width
// katakana are turned into half-width katakana first (が gives ｶﾞ).
CheckedName checkKanaName(std::string_view sjis);

// A byte that the kana name holds: printable ASCII or half-width katakana.
bool isHalfWidthByte(std::uint8_t byte);

// What a refusal says after the character it names in quotes, in UTF-8 and
// without the closing stop: the name editor shows it in the language in
// force, the import always in English.
std::string_view nameRefusalWords(NameRefusal refusal, Language language);
