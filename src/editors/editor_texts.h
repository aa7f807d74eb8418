// The field editors' fixed screen texts in Shift-JIS, in the language in
// force; both languages are converted once, on first use.
#pragma once

#include <string>

#include "data/formation_names.h"
#include "data/name_rules.h"

struct EditorTexts {
  std::string menuPages[2];    // 79 bytes each
  std::string menuBlank;       // 78 spaces; the console blanks the 79th byte's pair
  std::string colon;           // after a numeric label, full width
  std::string setSuffix;       // "に設定しました。"
  std::string numberSetInfix;  // between a numeric label and its number: empty in Japanese

  // Numeric items.
  std::string compatibilityLabel;
  std::string soldiersLabel;
  std::string warLabel;
  std::string intellectLabel;
  std::string politicsLabel;
  std::string charmLabel;
  std::string fameLabel;
  std::string acquisitionTypeLabel;  // differs from its menu text 順序

  // The items by page and digit key (itemNames[page][key - '1']), as the
  // menu names them; an undo names the item that made the change.
  std::string itemNames[2][8];

  std::string sexPrompt;  // 17 bytes
  std::string male;
  std::string female;

  std::string agePrompt;  // 6 bytes
  std::string ageLabel;
  std::string ageSuffix;

  std::string parentPrompt;  // 43 bytes
  std::string parentSet;     // before the entry number
  std::string parentNone;

  std::string facePrompt;  // 43 bytes
  std::string faceSet;     // before the face number
  std::string comma;

  std::string promptBlank;  // 43 spaces, over the parent and face prompts

  std::string slotMenu;           // 79 bytes
  std::string pickerPages[4];     // 78 bytes each
  std::string formationPages[2];  // 74 bytes each
  std::string formationBlank;     // 74 spaces
  std::string formationSet;       // before the formation's name
  std::string formationNames[kFormationCount];

  // Go to and find, on the message line.
  std::string openQuote;  // before a text or character a message names
  std::string goToPrompt;
  std::string goToRangeBefore;  // before the number of entries in use
  std::string goToRangeAfter;
  std::string noEntries;
  std::string findPrompt;
  std::string notFoundAfter;   // after the text searched for, quoted
  std::string onlyMatchAfter;  // after the text searched for, quoted
  std::string nothingToFindAgain;

  // The name editor.
  std::string kanjiNamePrompt;
  std::string kanaNamePrompt;
  std::string nameSet;         // before the new names
  std::string noShiftJisForm;  // after a character typed that has none (U+XXXX), quoted; find too
  std::string notDoubleByte;   // after the character refused, quoted
  std::string noHalfWidthForm;
  std::string kanjiNameFull;
  std::string kanaNameFull;
  std::string kanjiNameEmpty;
};

const EditorTexts& editorTexts();
// The text of a name's refusal (not None), after the character it names.
const std::string& nameRefusalText(NameRefusal refusal);
