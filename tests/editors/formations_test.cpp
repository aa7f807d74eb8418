// The formation menu: the set built anew from the first choice, 無陣
// starting it again, the pages, and the message after every choice.
#include <gtest/gtest.h>

#include "data/data_state.h"
#include "editor_session.h"
#include "editors/editor_texts.h"
#include "support/keys.h"

namespace {

TEST(EditFormations, SetBuiltFromTheChoices) {
  const struct {
    const char* keys;  // after the menu keys 0 and 6, before the closing ESC
    std::uint16_t before;
    std::uint16_t after;
    std::size_t choices;
  } cases[] = {
      {"", 8191, 8191, 0},  // ESC at once
      {"1", 8191, 2, 1},    // the first choice replaces the old set
      {"91", 0, 3, 2},
      {"919", 0, 1, 3},  // 無陣 starts again
      {"11", 0, 2, 2},
      {"06", 0, 4096, 1},
      {"09", 5, 1, 1},           // 無陣 on page two too
      {"0", 0x0120, 0x0120, 0},  // the page switch alone touches nothing
      {"4", 0xE002, 16, 1},      // bits without a formation go
      {"x7", 0x0040, 0x0040, 0},
      {"9123456"
       "0123456",
       0, 8191, 13},
      {"60"
       "6",
       0, 64 | 4096, 2},
  };
  for (const auto& c : cases) {
    EditorSession editor;
    editor.underCursor().formations = c.before;
    const std::string untouched = editor.sideBytes();
    editor.runMenu(keyBytes("06", c.keys, kKeyEsc));
    EXPECT_EQ(editor.underCursor().formations, c.after) << c.keys;
    EXPECT_EQ(dataState.modified, c.choices > 0) << c.keys;
    EXPECT_EQ(editor.keys.pauses(), std::vector<int>(c.choices, 1000)) << c.keys;
    editor.underCursor().formations = c.before;
    EXPECT_EQ(editor.sideBytes(), untouched) << c.keys;
  }
}

TEST(EditFormations, MessageAfterEveryChoice) {
  EditorSession editor;
  editor.runMenu(keyBytes("06", '4', '4', '9', '0', '3', kKeyEsc));
  const char* const names[] = {"鶴翼", "鶴翼", "無陣", "長蛇"};
  ASSERT_EQ(editor.keys.heldMessages.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_EQ(editor.keys.heldMessages[k],
              rowOf(sjis(std::string("陣形を") + names[k] + "に設定しました。")))
        << k;
}

TEST(EditFormations, PageShownAfterKeys) {
  const struct {
    const char* keys;
    int page;
  } cases[] = {{"", 0}, {"0", 1}, {"00", 0}, {"1", 0}, {"01", 1}, {"8", 0}};
  for (const auto& c : cases) {
    EditorSession editor;
    editor.runMenuUntilItWaits(std::string("06") + c.keys);
    EXPECT_EQ(editor.rowBytes(kMessageScreenRow), rowOf(editorTexts().formationPages[c.page]))
        << c.keys;
  }
}

TEST(EditFormations, EscReturnsToTheList) {
  EditorSession editor;
  editor.runMenu(keyBytes("06", kKeyEsc, 'Z'));
  EXPECT_EQ(editor.keys.keysLeft(), 1u);
}

}  // namespace
