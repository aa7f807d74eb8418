// The name editor: what it takes, turns into half-width kana and stores
// padded with 0 bytes, and what it refuses, with the message that says why.
#include "editors/name_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "data/data_state.h"
#include "editor_session.h"
#include "support/keys.h"

namespace {

// Item 7 of the second page, then the kanji line and the kana line.
std::string rename(const std::string& kanjiKeys, const std::string& kanaKeys = "") {
  // Both arguments must carry their own RETURN or ESC, since nothing is added here. kanaKeys stays
  // empty in the cases that end at the kanji line, where leftover keys would fail the check that
  // the script is used up.
  return keyBytes("07", kanjiKeys, kanaKeys);
}

// Builds the expected bytes of a whole field: the text in Shift-JIS, then zeros up to size. For 武将
// in the eight-byte kanji field that is four bytes of text and four zeros. A text longer than size
// would be cut by resize, so expected names must fit.
std::string field(const char* utf8, std::size_t size) {
  std::string bytes = sjis(utf8);
  bytes.resize(size, '\0');
  return bytes;
}

// Takes the whole field by its size instead of stopping at a 0 byte: a name of four kanji fills
// all eight bytes and leaves no terminator. The padding is compared as well, so leftovers of a
// longer old name would show up.
std::string kanjiOf(const CharacterRecord& record) {
  return std::string(reinterpret_cast<const char*>(record.nameKanji), kNameKanjiSize);
}
std::string kanaOf(const CharacterRecord& record) {
  return std::string(reinterpret_cast<const char*>(record.nameKana), kNameKanaSize);
}

// The message line in front of the page indicator.
std::string shown(const std::string& row) { return row.substr(0, kMessageColumns); }

// Erases the prefilled line: the cursor record's kanji name 武将, and a
// kana name of up to ten bytes.
const std::string kEraseKanji = repeatedKey(2, kKeyBs);
const std::string kEraseKana = repeatedKey(10, kKeyBs);

// The kanji line starts with 武将, so cases that replace it erase two characters first, while a bare
// RETURN keeps it. ガギグゲゴ is the longest reading here: five kana with a separate voicing mark make
// ten bytes.
TEST(EditName, StoresWhatIsTypedInHalfWidthKanaPaddedWithZeros) {
  const struct {
    const char* what;
    std::string keys;
    const char* kanji;
    const char* kana;
  } cases[] = {
      {"both typed, hiragana reading", rename(kEraseKanji + sjis("青龍\r"), sjis("せいりゅう\r")),
       "青龍", "ｾｲﾘｭｳ"},
      {"kanji kept, voiced kana two bytes each", rename("\r", sjis("ガギグゲゴ\r")), "武将",
       "ｶﾞｷﾞｸﾞｹﾞｺﾞ"},
      {"full-width katakana", rename("\r", sjis("ブショウ\r")), "武将", "ﾌﾞｼｮｳ"},
      {"semi-voiced and long vowel", rename("\r", sjis("パーン\r")), "武将", "ﾊﾟｰﾝ"},
      {"half-width typed as is", rename("\r", sjis("ﾌﾞｼｮｳ\r")), "武将", "ﾌﾞｼｮｳ"},
      {"the kanji line edited", rename(keyBytes(kKeyBs, sjis("王\r")), "\r"), "武王", ""},
      {"four double-byte characters fill the field", rename(kEraseKanji + sjis("青赤白黒\r"), "\r"),
       "青赤白黒", ""},
      {"a full-width blank is a double-byte character", rename(kEraseKanji + sjis("青　\r"), "\r"),
       "青　", ""},
  };
  for (const auto& c : cases) {
    EditorSession editor;
    editor.runMenu(c.keys);
    EXPECT_EQ(kanjiOf(editor.underCursor()), field(c.kanji, kNameKanjiSize)) << c.what;
    EXPECT_EQ(kanaOf(editor.underCursor()), field(c.kana, kNameKanaSize)) << c.what;
    EXPECT_TRUE(dataState.modified) << c.what;
    ASSERT_EQ(editor.keys.heldMessages.size(), 1u) << c.what;
    EXPECT_EQ(shown(editor.keys.heldMessages[0]), asShown(sjis("名前を") + sjis(c.kanji) + " " +
                                                          sjis(c.kana) + sjis("に設定しました。")))
        << c.what;
    // The page shows the new names at once.
    EXPECT_EQ(columns(editor.session, firstLineRow(kCursorRecord), 5, 12),
              sjis(c.kanji) + std::string(8 - sjis(c.kanji).size(), ' '))
        << c.what;
  }
}

// The kana prompt comes up once RETURN has answered the kanji prompt, so a second session looks at
// it. The kana bytes are copied without a terminator and rely on the rest of the field being zero.
TEST(EditName, PromptsArePrefilledWithTheNames) {
  EditorSession editor;
  const std::string kana = sjis("ﾌﾞｼｮｳ");
  std::memcpy(editor.underCursor().nameKana, kana.data(), kana.size());
  editor.runMenuUntilItWaits("07");
  EXPECT_EQ(shown(editor.rowBytes(kMessageScreenRow)), asShown(sjis("名前(漢)：武将")));
  EditorSession second;
  std::memcpy(second.underCursor().nameKana, kana.data(), kana.size());
  second.runMenuUntilItWaits("07\r");
  EXPECT_EQ(shown(second.rowBytes(kMessageScreenRow)), asShown(sjis("名前(仮)：ﾌﾞｼｮｳ")));
}

// A refusal at either prompt has to leave both names alone, so a new kanji name may not reach the
// record before the kana line is accepted. In the case with ガ, nine bytes are taken and the kana
// needs two more: it is refused whole, not stored without its mark. Typing the names already
// stored counts as no change and gives no confirmation.
TEST(EditName, RefusesWhatTheFieldCannotHoldAndChangesNothing) {
  const struct {
    const char* what;
    std::string keys;
    const char* message;  // empty: nothing is said
  } cases[] = {
      {"a fifth kanji", rename(kEraseKanji + sjis("青赤白黒雲\r")),
       "「雲」が入りません（名前(漢)は全角4字まで）。"},
      {"a half-width letter in the kanji name", rename(sjis("A\r")),
       "「A」は全角の文字ではありません。"},
      {"half-width kana in the kanji name", rename(kEraseKanji + sjis("ｱ\r")),
       "「ｱ」は全角の文字ではありません。"},
      {"an empty kanji name", rename(kEraseKanji + "\r"), "名前(漢)を空にはできません。"},
      {"a kanji in the kana name", rename("\r", sjis("漢\r")), "「漢」は半角カナにできません。"},
      {"a kana without a half-width form", rename("\r", sjis("ヵ\r")),
       "「ヵ」は半角カナにできません。"},
      {"an eleventh byte", rename("\r", sjis("ガギグゲゴザ\r")),
       "「ザ」が入りません（名前(仮)は半角10字まで）。"},
      {"a voiced kana whose mark does not fit", rename("\r", sjis("ｱｲｳｴｵｶｷｸｹガ\r")),
       "「ガ」が入りません（名前(仮)は半角10字まで）。"},
      {"ESC at the kanji prompt", rename(keyBytes(kKeyBs, kKeyEsc)), ""},
      {"ESC at the kana prompt keeps the kanji name too",
       rename(kEraseKanji + sjis("青龍\r"), keyBytes(sjis("ｱ"), kKeyEsc)), ""},
      {"RETURN twice keeps both", rename("\r", "\r"), ""},
      {"the same names typed again", rename(kEraseKanji + sjis("武将\r"), "\r"), ""},
  };
  for (const auto& c : cases) {
    EditorSession editor;
    const std::string before = editor.sideBytes();
    // The menu ends with the item's digit even when ESC left the prompt, because that ESC belongs
    // to the name editor.
    EXPECT_EQ(editor.runMenu(c.keys), '7') << c.what;
    EXPECT_EQ(editor.keys.keysLeft(), 0u) << c.what;
    EXPECT_EQ(editor.sideBytes(), before) << c.what;
    EXPECT_FALSE(dataState.modified) << c.what;
    if (*c.message == '\0') {
      EXPECT_TRUE(editor.keys.heldMessages.empty()) << c.what;
    } else {
      ASSERT_EQ(editor.keys.heldMessages.size(), 1u) << c.what;
      EXPECT_EQ(shown(editor.keys.heldMessages[0]), asShown(sjis(c.message))) << c.what;
      // shown() cuts the row at this width, so the full message is measured separately to make
      // sure its end is not lost.
      EXPECT_LE(sjis(c.message).size(), kMessageColumns) << c.what;
    }
  }
}

// A character typed that has no Shift-JIS form stands on the line as "?"
// and refuses the name with a message that names it by its code.
TEST(EditName, RefusesACharacterWithoutAShiftJisFormByItsCode) {
  // The untypable character is kept apart from the key strings because those hold Shift-JIS bytes,
  // which cannot express it. In the last case one BS removes the "?" and two RETURNs keep both
  // names, so the erased character must no longer cause a refusal.
  const struct {
    const char* what;
    std::string before;  // the keys before the character
    char32_t character;
    std::string after;
    const char* line;     // the prompt as shown with the character typed
    const char* message;  // empty: nothing is said
  } cases[] = {
      {"in the kanji name", keyBytes("07"), U'😀', "\r", "名前(漢)：武将?",
       "「U+1F600」はシフトJISにない文字です。"},
      {"in the kana name", keyBytes("07\r", sjis("ぶ")), U'𠮷', sjis("う\r"), "名前(仮)：ぶ?",
       "「U+20BB7」はシフトJISにない文字です。"},
      {"erased before RETURN", keyBytes("07"), U'😀', keyBytes(kKeyBs, "\r\r"), "名前(漢)：武将?",
       ""},
  };
  for (const auto& c : cases) {
    EditorSession editor;
    const std::string before = editor.sideBytes();
    // The order matters: these keys and the character are queued first, then runMenu adds the rest
    // and plays the script.
    editor.keys.type(c.before);
    editor.keys.typeUntypable(c.character);
    editor.runMenu(c.after);
    EXPECT_EQ(editor.keys.keysLeft(), 0u) << c.what;
    EXPECT_TRUE(editor.sideBytes() == before) << c.what;
    EXPECT_FALSE(dataState.modified) << c.what;
    // The line with the "?" is gone by the time the menu ends, so it is looked for among all the
    // lines shown on the way.
    const auto& lines = editor.keys.shownMessages;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return shown(line) == asShown(sjis(c.line));
    })) << c.what;
    if (*c.message == '\0') {
      EXPECT_TRUE(editor.keys.heldMessages.empty()) << c.what;
    } else {
      ASSERT_EQ(editor.keys.heldMessages.size(), 1u) << c.what;
      EXPECT_EQ(shown(editor.keys.heldMessages[0]), asShown(sjis(c.message))) << c.what;
    }
  }
}

// A name whose bytes are no text is shown without them, and RETURN keeps
// it byte for byte.
TEST(EditName, ReturnKeepsANameThatIsNoText) {
  EditorSession editor;
  // The bytes 88 9F are 亜; 01 is a control code, and 88 is a lead byte that FF cannot complete.
  // The second part is given its length because a plain literal would end at its first zero.
  const std::string odd = "\x88\x9f\x01\x88" + std::string("\xff\x00\x00\x00", 4);
  std::memcpy(editor.underCursor().nameKanji, odd.data(), kNameKanjiSize);
  editor.runMenuUntilItWaits("07");
  EXPECT_EQ(shown(editor.rowBytes(kMessageScreenRow)), asShown(sjis("名前(漢)：亜")));
  EditorSession again;
  std::memcpy(again.underCursor().nameKanji, odd.data(), kNameKanjiSize);
  // The prompt can show just 亜, so writing the shown line back would lose the other bytes. An
  // unedited line must therefore leave the field untouched.
  const std::string before = again.sideBytes();
  again.runMenu("07\r\r");
  EXPECT_EQ(again.sideBytes(), before);
  EXPECT_FALSE(dataState.modified);
}

}  // namespace
