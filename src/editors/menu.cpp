// The two-page item menu on the message line, one item per digit key.
#include "editors/menu.h"

#include <cstdint>
#include <optional>
#include <string>

#include "console/keys.h"
#include "data/fields.h"
#include "editors/editor_support.h"
#include "editors/editor_texts.h"
#include "editors/formations.h"
#include "editors/identity_editors.h"
#include "editors/name_editor.h"
#include "editors/number_editor.h"
#include "editors/skills.h"
#include "page/message_line.h"

namespace {

// Asks for one field's number; a refused one leaves the field as it was.
// The ranges start at 0.
template <typename Field>
void editField(Field CharacterRecord::*field, const std::string& label, ValueRange range) {
  CharacterRecord& record = recordUnderCursor();
  // askNumber's bound is exclusive: a range up to 100 gives 101, so 100 itself is still accepted.
  const auto bound = static_cast<std::uint16_t>(range.high + 1);
  const std::optional<std::uint16_t> number = askNumber(label, bound);
  if (!number) return;
  // The cast does no checking of its own; askNumber has already held the number to the range.
  record.*field = static_cast<Field>(*number);
  confirmNumber(label, *number);
}

// The menu table holds plain function pointers without arguments, so a small function per item
// binds its field, label and range.
void editCompatibility() {
  editField(&CharacterRecord::compatibility, editorTexts().compatibilityLabel, kCompatibilityRange);
}
void editSoldiers() {
  editField(&CharacterRecord::soldiers, editorTexts().soldiersLabel, kSoldiersRange);
}
void editWar() { editField(&CharacterRecord::war, editorTexts().warLabel, kAbilityRange); }
void editIntellect() {
  editField(&CharacterRecord::intellect, editorTexts().intellectLabel, kAbilityRange);
}
void editPolitics() {
  editField(&CharacterRecord::politics, editorTexts().politicsLabel, kAbilityRange);
}
void editCharm() { editField(&CharacterRecord::charm, editorTexts().charmLabel, kAbilityRange); }
void editFame() { editField(&CharacterRecord::fame, editorTexts().fameLabel, kFameRange); }
void editAcquisitionType() {
  editField(&CharacterRecord::acquisitionType, editorTexts().acquisitionTypeLabel,
            kAcquisitionTypeRange);
}

// The key is the character typed, '1' and not 1.
struct MenuItem {
  int page;  // 0 or 1
  std::uint8_t key;
  void (*run)();
};

// Each pair of page and key occurs once, since findItem takes the first match. Key 0 must stay out
// of the table: an item there would hide the page change. Keys must also lie within '1' to '8',
// because editMenu uses them to index itemNames.
constexpr MenuItem kMenuItems[] = {
    {0, '1', editSex},        {0, '2', editCompatibility}, {0, '3', editAge},
    {0, '4', editSoldiers},   {0, '5', editWar},           {0, '6', editIntellect},
    {0, '7', editPolitics},   {0, '8', editCharm},         {1, '1', editParent},
    {1, '2', editFace},       {1, '3', editFame},          {1, '4', editAcquisitionType},
    {1, '5', editSkillSlots}, {1, '6', editFormations},    {1, '7', editName},
};

// Gives nullptr for a key with no item on this page, such as 0, ESC, or 8 on page 1.
const MenuItem* findItem(int page, std::uint8_t key) {
  for (const MenuItem& item : kMenuItems)
    if (item.page == page && item.key == key) return &item;
  return nullptr;
}

}  // namespace

MenuOutcome editMenu() {
  const EditorTexts& texts = editorTexts();
  int page = 0;
  std::uint8_t key = 0;
  do {
    toMessageLine();
    // A key without a character gives 0 here; its code byte comes round as the next key.
    key = askOnMessageLine(texts.menuPages[page], texts.menuBlank);
    if (const MenuItem* item = findItem(page, key)) {
      // One item ends the menu.
      item->run();
      // Returned also when the item refused its input or was left with ESC, so the outcome does
      // not tell whether the record changed. The name points into the shared texts; key '3' picks
      // index 2.
      return {key, &texts.itemNames[page][key - '1']};
    }
    // Flips between 0 and 1; other unlisted keys just ask again on the same page.
    if (key == '0') page = 1 - page;
    toMessageLine();
  } while (key != kKeyEsc);
  return {key, nullptr};
}
