// The name fields' characters, lengths and refusals.
#include "data/name_rules.h"

#include "console/kana.h"
#include "data/record.h"

namespace {

// Checks Shift-JIS text for a name field one character at a time, gathering the field's bytes
// until the text ends or a character is refused. The kanji check copies characters as they are,
// while the kana check converts each one first and tests the result. A refusal's number picks its
// row in the word table, so the rows must keep the order of NameRefusal.
struct Words {
  const char* japanese;
  const char* english;
};

// By NameRefusal, None first.
constexpr Words kRefusalWords[] = {
    {"", ""},
    {"はシフトJISにない文字です", "has no Shift-JIS form"},
    {"は全角の文字ではありません", "is not a double-byte character"},
    {"は半角カナにできません", "has no half-width katakana form"},
    {"が入りません（名前(漢)は全角4字まで）", "does not fit: 4 double-byte at most"},
    {"が入りません（名前(仮)は半角10字まで）", "does not fit: 10 half-width at most"},
};

// The bytes are left empty, so a refused text never yields part of a name.
CheckedName refused(NameRefusal refusal, std::string_view character) {
  return {{}, refusal, character};
}

}  // namespace

CheckedName checkKanjiName(std::string_view sjis) {
  CheckedName checked;
  while (!sjis.empty()) {
    const std::string_view character = sjis.substr(0, sjisCharSize(sjis));
    if (character.size() != 2) return refused(NameRefusal::NotDoubleByte, character);
    if (checked.bytes.size() + 2 > kNameKanjiSize)
      return refused(NameRefusal::KanjiNameFull, character);
    checked.bytes += character;
    sjis.remove_prefix(2);
  }
  return checked;
}

CheckedName checkKanaName(std::string_view sjis) {
  CheckedName checked;
  while (!sjis.empty()) {
    const std::string_view character = sjis.substr(0, sjisCharSize(sjis));
    const std::string half = toHalfWidthKana(character);
    for (char byte : half)
      if (!isHalfWidthByte(static_cast<std::uint8_t>(byte)))
        return refused(NameRefusal::NoHalfWidthForm, character);
    // The converted size counts: が becomes two bytes, so with 9 already held it is refused whole.
    if (checked.bytes.size() + half.size() > kNameKanaSize)
      return refused(NameRefusal::KanaNameFull, character);
    checked.bytes += half;
    sjis.remove_prefix(character.size());
  }
  return checked;
}

bool isHalfWidthByte(std::uint8_t byte) {
  return (byte >= 0x20 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xDF);
}

std::string_view nameRefusalWords(NameRefusal refusal, Language language) {
  const Words& words = kRefusalWords[static_cast<int>(refusal)];
  return language == Language::English ? words.english : words.japanese;
}
