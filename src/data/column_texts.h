// The roster's column texts: the header and rule above the entries and the
// words inside them. The screen shows them and the text dump prints them, so
// they live below both, in Shift-JIS, converted once on first use.
#pragma once

#include <string>

#include "console/language.h"

// The column where an entry's second line, its skills, begins.
constexpr int kSkillTextColumn = 24;

struct ColumnTexts {
  std::string header;  // screen row 1, 75 bytes
  std::string rule;    // screen row 2, 76 bytes
  std::string male;    // the sex column
  std::string female;
  std::string noParent;  // " 無": a blank and 無, the width of a record number
};

// The screen asks for the language in force; the text dump, a data format
// that tools read back, always for Japanese.
const ColumnTexts& columnTexts(Language language);
