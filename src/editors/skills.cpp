// The six skill slots and the four-page skill picker.
#include "editors/skills.h"

#include <cstdint>

#include "console/keys.h"
#include "data/data_state.h"
#include "editors/editor_support.h"
#include "editors/editor_texts.h"
#include "page/message_line.h"

namespace {

constexpr int kPickerPages = 4;
constexpr int kSkillsPerPage = 8;

// A skill index 0 to 31, or 255 when the picker is left with ESC.
std::uint8_t pickSkill() {
  const EditorTexts& texts = editorTexts();
  int page = 0;
  std::uint8_t key = 0;
  do {
    key = askOnMessageLine(texts.pickerPages[page]);
    if (key >= '1' && key < '1' + kSkillsPerPage) {
      // No repaint here: the slot menu repaints and shows the new name.
      dataState.modified = true;
      return static_cast<std::uint8_t>(page * kSkillsPerPage + (key - '1'));
    }
    if (key == '0') page = (page + 1) % kPickerPages;
    repaintToMessageLine();
  } while (key != kKeyEsc);
  return kNoSkill;
}

}  // namespace

void editSkillSlots() {
  const EditorTexts& texts = editorTexts();
  CharacterRecord& record = recordUnderCursor();
  std::uint8_t key = 0;
  do {
    key = askOnMessageLine(texts.slotMenu);
    if (key >= '1' && key < '1' + kSkillSlots) record.skills[key - '1'] = pickSkill();
    repaintToMessageLine();
  } while (key != kKeyEsc);
  repaintToMessageLine();
  blankMessageLine(texts.menuBlank);
}
