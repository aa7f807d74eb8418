// The name editor: the kanji and kana names, typed on the message line.
#include "editors/name_editor.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/kana.h"
#include "console/line_input.h"
#include "console/utf8.h"
#include "data/name_rules.h"
#include "editors/editor_support.h"
#include "editors/editor_texts.h"
#include "page/message_line.h"

namespace {

// A name field's characters that the field can hold, for the prefill: a
// double-byte name loses stray single bytes, a kana name stray pairs; the
// 0 bytes of the padding are dropped.
std::string fieldText(const std::uint8_t* field, int size, bool doubleByte) {
  std::string_view rest(reinterpret_cast<const char*>(field), static_cast<std::size_t>(size));
  std::string text;
  while (!rest.empty()) {
    const std::size_t length = sjisCharSize(rest);
    const bool held = doubleByte
                          ? length == 2
                          : length == 1 && isHalfWidthByte(static_cast<std::uint8_t>(rest[0]));
    if (held) text += rest.substr(0, length);
    rest.remove_prefix(length);
  }
  return text;
}

// The field's new bytes from the line typed, or the message that refuses it.
struct Checked {
  std::string bytes;
  std::string refusal;
};

std::string refusal(std::string_view character, const std::string& why) {
  return editorTexts().openQuote + std::string(character) + why;
}

Checked checkLine(std::string_view typed, NameCheck check) {
  const CheckedName checked = check(typed);
  if (checked.refusal != NameRefusal::None)
    return {{}, refusal(checked.character, nameRefusalText(checked.refusal))};
  return {checked.bytes, {}};
}

// One name prompt: nullopt when ESC cancels; the field's bytes as they are
// when RETURN keeps the prefill; else the line checked.
std::optional<Checked> askName(const std::string& prompt, const std::uint8_t* field, int size,
                               bool doubleByte, NameCheck check) {
  const std::string prefill = fieldText(field, size, doubleByte);
  toMessageLine();
  writeText(prompt);
  const auto typed = readTextLine(prefill, kTypedNameBytes, LineEscape::Cancel);
  // RETURN scrolled the list window.
  repaintToMessageLine();
  if (!typed) return std::nullopt;
  if (typed->untypable != 0)
    return Checked{{}, refusal(codePointName(typed->untypable), editorTexts().noShiftJisForm)};
  if (typed->bytes == prefill)
    return Checked{
        std::string(reinterpret_cast<const char*>(field), static_cast<std::size_t>(size)), {}};
  return checkLine(typed->bytes, check);
}

void store(std::uint8_t* field, int size, const std::string& bytes) {
  std::memset(field, 0, static_cast<std::size_t>(size));
  std::copy_n(bytes.begin(), std::min(bytes.size(), static_cast<std::size_t>(size)), field);
}

std::string padded(const std::string& bytes, int size) {
  std::string field = bytes;
  field.resize(static_cast<std::size_t>(size), '\0');
  return field;
}

// A refusal stays up for a second, as a confirmation does.
void refuse(const std::string& message) {
  writeText(message);
  holdMessage();
}

}  // namespace

void editName() {
  const EditorTexts& texts = editorTexts();
  CharacterRecord& record = recordUnderCursor();
  auto kanji =
      askName(texts.kanjiNamePrompt, record.nameKanji, kNameKanjiSize, true, checkKanjiName);
  if (!kanji) return;
  // The field takes an empty kanji name, but the record would be emptied.
  if (kanji->refusal.empty() && kanji->bytes.empty()) kanji->refusal = texts.kanjiNameEmpty;
  if (!kanji->refusal.empty()) return refuse(kanji->refusal);
  const auto kana =
      askName(texts.kanaNamePrompt, record.nameKana, kNameKanaSize, false, checkKanaName);
  if (!kana) return;
  if (!kana->refusal.empty()) return refuse(kana->refusal);
  const std::string oldKanji(reinterpret_cast<const char*>(record.nameKanji), kNameKanjiSize);
  const std::string oldKana(reinterpret_cast<const char*>(record.nameKana), kNameKanaSize);
  if (padded(kanji->bytes, kNameKanjiSize) == oldKanji &&
      padded(kana->bytes, kNameKanaSize) == oldKana)
    return;
  store(record.nameKanji, kNameKanjiSize, kanji->bytes);
  store(record.nameKana, kNameKanaSize, kana->bytes);
  writeText(texts.nameSet);
  writeText(fieldText(record.nameKanji, kNameKanjiSize, true));
  writeChar(' ');
  writeText(fieldText(record.nameKana, kNameKanaSize, false));
  writeText(texts.setSuffix);
  confirmChange();
}
