// The two-page item menu on the message line, one item per digit key.
#include "editors/menu.h"

#include <cstdint>
#include <optional>
#include <string>

#include "console/keys.h"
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
template <typename Field>
void editField(Field CharacterRecord::*field, const std::string& label, std::uint16_t bound) {
  CharacterRecord& record = recordUnderCursor();
  const std::optional<std::uint16_t> number = askNumber(label, bound);
  if (!number) return;
  record.*field = static_cast<Field>(*number);
  confirmNumber(label, *number);
}

// The numeric items with their exclusive bounds.
void editCompatibility() {
  editField(&CharacterRecord::compatibility, editorTexts().compatibilityLabel, 150);
}
void editSoldiers() { editField(&CharacterRecord::soldiers, editorTexts().soldiersLabel, 20000); }
void editWar() { editField(&CharacterRecord::war, editorTexts().warLabel, 256); }
void editIntellect() { editField(&CharacterRecord::intellect, editorTexts().intellectLabel, 256); }
void editPolitics() { editField(&CharacterRecord::politics, editorTexts().politicsLabel, 256); }
void editCharm() { editField(&CharacterRecord::charm, editorTexts().charmLabel, 256); }
void editFame() { editField(&CharacterRecord::fame, editorTexts().fameLabel, 10000); }
void editAcquisitionType() {
  editField(&CharacterRecord::acquisitionType, editorTexts().acquisitionTypeLabel, 16);
}

struct MenuItem {
  int page;  // 0 or 1
  std::uint8_t key;
  void (*run)();
};

constexpr MenuItem kMenuItems[] = {
    {0, '1', editSex},        {0, '2', editCompatibility}, {0, '3', editAge},
    {0, '4', editSoldiers},   {0, '5', editWar},           {0, '6', editIntellect},
    {0, '7', editPolitics},   {0, '8', editCharm},         {1, '1', editParent},
    {1, '2', editFace},       {1, '3', editFame},          {1, '4', editAcquisitionType},
    {1, '5', editSkillSlots}, {1, '6', editFormations},    {1, '7', editName},
};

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
      return {key, &texts.itemNames[page][key - '1']};
    }
    if (key == '0') page = 1 - page;
    toMessageLine();
  } while (key != kKeyEsc);
  return {key, nullptr};
}
