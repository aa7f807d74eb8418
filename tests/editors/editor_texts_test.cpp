// The editors' fixed texts: their Shift-JIS lengths, on which the blanking
// and the message columns depend, and the two forms of skill 11.
#include "editors/editor_texts.h"

#include <gtest/gtest.h>

#include "data/skill_names.h"
#include "editor_session.h"

namespace {

TEST(EditorTexts, ShiftJisLengths) {
  const EditorTexts& t = editorTexts();
  const struct {
    const char* what;
    const std::string& text;
    std::size_t bytes;
  } cases[] = {
      {"menu page one", t.menuPages[0], 79},
      {"menu page two", t.menuPages[1], 79},
      {"menu blank", t.menuBlank, 78},
      {"sex prompt", t.sexPrompt, 17},
      {"age prompt", t.agePrompt, 6},
      {"parent prompt", t.parentPrompt, 43},
      {"face prompt", t.facePrompt, 43},
      {"prompt blank", t.promptBlank, 43},
      {"slot menu", t.slotMenu, 79},
      {"picker page 1", t.pickerPages[0], 78},
      {"picker page 2", t.pickerPages[1], 78},
      {"picker page 3", t.pickerPages[2], 78},
      {"picker page 4", t.pickerPages[3], 78},
      {"formations one", t.formationPages[0], 74},
      {"formations two", t.formationPages[1], 74},
      {"formation blank", t.formationBlank, 74},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text.size(), c.bytes) << c.what;
}

// Item 7 takes the blanks after 陣形: every other item keeps its byte
// columns, those of the page without it.
TEST(EditorTexts, NameItemMovesNoOtherItem) {
  const std::string before =
      sjis("項目？[1] 親 [2] 顔 [3]勇名 [4]順序[5]特殊[6]陣形             [0]切替 [ESC]終了");
  const std::string& after = editorTexts().menuPages[1];
  for (const char* item :
       {"[1] 親", "[2] 顔", "[3]勇名", "[4]順序", "[5]特殊", "[6]陣形", "[0]切替", "[ESC]終了"})
    EXPECT_EQ(after.find(sjis(item)), before.find(sjis(item))) << item;
  EXPECT_EQ(after.find(sjis("[7]名前")), before.find(sjis("[6]陣形")) + 7);
}

// The picker's page 2 writes the katakana ト, the table (and so the list)
// the kanji 卜; both follow 占 (90 E8).
TEST(EditorTexts, SkillElevenKatakanaInPickerKanjiInTable) {
  buildSkillNameTable();
  const std::string divination = "\x90\xE8";
  const std::string& page2 = editorTexts().pickerPages[1];
  const std::size_t key4 = page2.find("[4]");
  ASSERT_NE(key4, std::string::npos);
  EXPECT_EQ(page2.substr(key4 + 3, 4), divination + "\x83\x67");
  EXPECT_EQ(std::string(skillName(11)), divination + "\x96\x6D");
}

}  // namespace
