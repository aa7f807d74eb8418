// The field editors' fixed screen texts in Shift-JIS, converted once on first use.
#pragma once

#include <string>

#include "data/formation_names.h"

struct EditorTexts {
  std::string menuPages[2];  // 79 bytes each
  std::string menuBlank;     // 78 spaces; the console blanks the 79th byte's pair
  std::string colon;         // after a numeric label, full width
  std::string setSuffix;     // "に設定しました。"

  // Numeric items.
  std::string compatibilityLabel;
  std::string soldiersLabel;
  std::string warLabel;
  std::string intellectLabel;
  std::string politicsLabel;
  std::string charmLabel;
  std::string fameLabel;
  std::string acquisitionTypeLabel;  // differs from its menu text 順序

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
};

const EditorTexts& editorTexts();
