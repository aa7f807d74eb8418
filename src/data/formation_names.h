// The thirteen formations: bit k of a record's formation set stands for
// formation k.
#pragma once

constexpr int kFormationCount = 13;

// UTF-8 names and one-character abbreviations, by bit.
extern const char* const kFormationNames[kFormationCount];
extern const char* const kFormationAbbreviations[kFormationCount];
