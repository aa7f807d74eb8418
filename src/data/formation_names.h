// The thirteen formations: bit k of a record's formation set stands for
// formation k.
#pragma once

constexpr int kFormationCount = 13;

// UTF-8 names and one-character abbreviations, by bit.
extern const char* const kFormationNames[kFormationCount];
extern const char* const kFormationAbbreviations[kFormationCount];

// The English names, by bit: the name the messages give, the four letters
// that stand in the formation menu where the Japanese name's two
// characters stand, and the two letters that stand in the roster's
// formation column where its abbreviation does.
struct EnglishFormation {
  const char* name;
  const char* menuName;
  const char* abbreviation;
};
extern const EnglishFormation kEnglishFormations[kFormationCount];
