// What a key of an import file or a --set names, for the three readers.
#pragma once

#include <string>
#include <string_view>

enum class KeyKind {
  Row,         // side, number, empty
  Ignored,     // parents: the dump computes them
  Value,       // one value of one field
  SkillCodes,  // the six codes in one value
  SkillWord,   // the name of one slot (CSV skill3)
  SkillWords,  // the six names in one value (JSON skills, --set skills)
  Unknown,
};

enum class Spelling { Csv, Json, Set };

struct KeyMeaning {
  KeyKind kind;
  // The key the values are given under, from the field table; none for Unknown.
  std::string_view key;
  int slot;          // SkillWord
  bool hex;          // hexadecimal text: spreadsheets may wrap it
  bool blankIsNone;  // a name's bytes: an empty text gives none, the name's text says it all
};

// The meaning of a CSV column, a top-level JSON key (the opaque bytes sit in
// their own object there) or a --set field (opaqueA0 and opaque.A0 both).
KeyMeaning meaningOf(std::string_view key, Spelling spelling);

// The field table's label of a key, or of the field it names in other
// words; empty for the opaque bytes and the row's keys.
std::string_view labelOf(std::string_view key);
