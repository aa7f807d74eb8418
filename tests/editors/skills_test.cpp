// The slot menu and the skill picker: which index each key stores, ESC,
// the picker's pages, and what the list shows afterwards.
#include <gtest/gtest.h>

#include "data/data_state.h"
#include "data/skill_names.h"
#include "editor_session.h"
#include "editors/editor_texts.h"
#include "support/keys.h"

namespace {

constexpr std::uint8_t kOldSkill = 20;

// The entry's second line: the six names from column 24.
std::string skillColumns(const EditorSession& editor) {
  return editor.rowBytes(firstLineRow(kCursorRecord) + 1).substr(23);
}

TEST(PickSkill, KeysOnEachPageStoreTheirIndex) {
  const struct {
    std::string pickerKeys;
    std::uint8_t stored;
  } cases[] = {
      {"1", 0},
      {"8", 7},
      {"04", 11},
      {"01", 8},
      {"001", 16},
      {"0008", 31},
      {"00001", 0},
      {"91", 0},
      {keyBytes("x0", kKeyReturn, '3'), 10},
      {keyBytes(kKeyEsc), kNoSkill},
  };
  for (const auto& c : cases) {
    EditorSession editor;
    for (auto& skill : editor.underCursor().skills) skill = kOldSkill;
    editor.runMenu(keyBytes("051", c.pickerKeys, kKeyEsc));
    EXPECT_EQ(editor.underCursor().skills[0], c.stored) << c.pickerKeys;
    for (int slot = 1; slot < kSkillSlots; ++slot)
      EXPECT_EQ(editor.underCursor().skills[slot], kOldSkill) << c.pickerKeys;
    // ESC stores 255 but is no change of its own.
    EXPECT_EQ(dataState.modified, c.stored != kNoSkill) << c.pickerKeys;
    EXPECT_TRUE(editor.keys.pauses().empty()) << c.pickerKeys;
  }
}

TEST(PickSkill, ListShowsTheTableFormOfSkillEleven) {
  EditorSession editor;
  editor.runMenu(keyBytes("05104", kKeyEsc));
  EXPECT_EQ(skillColumns(editor).substr(0, 4), "\x90\xE8\x96\x6D");
  EXPECT_EQ(std::string(skillName(11)), "\x90\xE8\x96\x6D");
}

TEST(PickSkill, EscLeavesAnEmptyNameInTheList) {
  EditorSession editor;
  editor.underCursor().skills[0] = 0;
  editor.underCursor().skills[1] = 1;
  editor.runMenu(keyBytes("051", kKeyEsc, kKeyEsc));
  EXPECT_EQ(skillColumns(editor).substr(0, 6), "," + std::string(skillName(1)) + ",");
}

TEST(PickSkill, PageShownAfterKeys) {
  const struct {
    const char* pickerKeys;
    int page;
  } cases[] = {{"", 0}, {"0", 1}, {"00", 2}, {"000", 3}, {"0000", 0}, {"09", 1}, {"0x", 1}};
  for (const auto& c : cases) {
    EditorSession editor;
    editor.runMenuUntilItWaits(std::string("051") + c.pickerKeys);
    EXPECT_EQ(editor.rowBytes(kMessageScreenRow), rowOf(editorTexts().pickerPages[c.page]))
        << c.pickerKeys;
  }
}

TEST(EditSkillSlots, SlotsOneAfterAnotherUntilEsc) {
  EditorSession editor;
  editor.underCursor().skills[2] = 40;  // a value from a file that has no name
  editor.runMenu(keyBytes("05", "11", "604", "20008", kKeyEsc, 'Z'));
  const std::uint8_t expected[kSkillSlots] = {0, 31, 40, kNoSkill, kNoSkill, 11};
  for (int slot = 0; slot < kSkillSlots; ++slot)
    EXPECT_EQ(editor.underCursor().skills[slot], expected[slot]) << "slot " << slot + 1;
  // ESC returns to the list, not to the item menu.
  EXPECT_EQ(editor.keys.keysLeft(), 1u);
  // Slot 3's value has no name; the formations follow after two blanks.
  const std::string names = std::string(skillName(0)) + "," + std::string(skillName(31)) + ",,,," +
                            std::string(skillName(11)) + "  ";
  EXPECT_EQ(skillColumns(editor).substr(0, names.size()), names);
}

TEST(EditSkillSlots, KeysWithoutASlotChangeNothing) {
  EditorSession editor;
  const std::string before = editor.sideBytes();
  editor.runMenu(keyBytes("05", '0', '7', '9', 'x', kKeyEsc));
  EXPECT_EQ(editor.sideBytes(), before);
  EXPECT_FALSE(dataState.modified);
}

TEST(EditSkillSlots, MenuShownBetweenSlotsAndBlankedAtTheEnd) {
  EditorSession editor;
  editor.runMenuUntilItWaits("0511");
  EXPECT_EQ(editor.rowBytes(kMessageScreenRow), rowOf(editorTexts().slotMenu));
  EditorSession closed;
  closed.runMenu(keyBytes("05", kKeyEsc));
  EXPECT_EQ(closed.rowBytes(kMessageScreenRow), rowOf(""));
}

}  // namespace
