// The fixed texts of the save prompt, in Shift-JIS.
#pragma once

#include <string>

#include "data/save.h"

struct SaveTexts {
  std::string question;        // 21 bytes
  std::string saved;           // 14 bytes
  std::string notSaved;        // 20 bytes
  std::string leaveCancelled;  // the offer to save on leaving, answered neither y nor n
};

// Built on first use.
const SaveTexts& saveTexts();

// The message line after a failed save: what failed and why, at most 69
// bytes so that the page indicator at column 70 stays.
std::string saveFailureText(SaveFailure failure);

// The message line when the main file was saved and the second file was not:
// both named (by "1つ目" and "2つ目" where a name is not plain ASCII or does
// not fit), and why, in at most 69 bytes.
std::string partialSaveText(const std::string& mainFile, const std::string& secondFile,
                            SaveFailure failure);
