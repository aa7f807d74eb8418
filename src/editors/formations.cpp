// The formation menu: builds a new formation set from the choices made
// while it is open.
#include "editors/formations.h"

#include <bit>
#include <cstdint>

#include "console/console.h"
#include "console/keys.h"
#include "data/data_state.h"
#include "editors/editor_support.h"
#include "editors/editor_texts.h"
#include "page/message_line.h"

namespace {

constexpr std::uint16_t kNoFormationValue = 1;  // 無陣, key 9 on both pages
constexpr int kFormationsPerPage = 6;

// Keys 1 to 6 of page 0 are bits 1 to 6, of page 1 bits 7 to 12.
std::uint16_t formationValue(int page, std::uint8_t key) {
  return static_cast<std::uint16_t>(1u << (page * kFormationsPerPage + (key - '0')));
}

// Says which formation was chosen and adds it to formationSet.
void applyFormation(std::uint16_t value, std::uint16_t& formationSet) {
  const EditorTexts& texts = editorTexts();
  dataState.modified = true;
  blankMessageLine(texts.formationBlank);
  writeText(texts.formationSet);
  writeText(texts.formationNames[std::countr_zero(value)]);
  writeText(texts.setSuffix);
  // 無陣 starts the set again.
  if (value == kNoFormationValue)
    formationSet = kNoFormationValue;
  else
    formationSet = static_cast<std::uint16_t>(formationSet | value);
  holdMessage();
}

}  // namespace

void editFormations() {
  const EditorTexts& texts = editorTexts();
  CharacterRecord& record = recordUnderCursor();
  int page = 0;
  std::uint16_t formationSet = 0;
  std::uint8_t key = 0;
  do {
    key = askOnMessageLine(texts.formationPages[page]);
    if (key == '9') {
      applyFormation(kNoFormationValue, formationSet);
    } else if (key >= '1' && key < '1' + kFormationsPerPage) {
      applyFormation(formationValue(page, key), formationSet);
    } else if (key == '0') {
      page = 1 - page;
    }
    // The first choice replaces the record's whole set.
    if (formationSet != 0) record.formations = formationSet;
    repaintToMessageLine();
  } while (key != kKeyEsc);
}
