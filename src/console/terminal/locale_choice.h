// The locale the editor runs in: the user's, when it is UTF-8 or Shift-JIS.
#pragma once

#include <string_view>

// True for a character set the terminal output can be written in
// ("UTF-8", "utf8", "SHIFT_JIS", "SJIS", "CP932", "WINDOWS-31J", any case).
bool isUsableCodeset(std::string_view codeset);

// setlocale(LC_ALL, "") and, when that locale's character set is of no use
// for the game's texts, C.UTF-8 instead.
void chooseLocale();
