// How many cells the terminal gives the East Asian Ambiguous characters that
// CP932's double-byte codes decode to (arrows, ※ ○ ●, Greek, Cyrillic, box
// drawing, the NEC row, the user-defined area).
#pragma once

// True for a code point of that set; the rest of CP932's double-byte
// characters are wide everywhere.
bool isAmbiguousWidth(char32_t codePoint);

// Wide: those characters take two cells, for ncurses too (through the
// program's own wcwidth). Narrow, the default: one cell, as glibc counts them.
void setAmbiguousWide(bool wide);

// The cells a character takes on this terminal: glibc's count, with the
// ambiguous set made two cells when the terminal draws them so.
int glyphWidth(char32_t codePoint);
