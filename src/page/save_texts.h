// The fixed texts of the save prompt, in Shift-JIS.
#pragma once

#include <string>

#include "data/save.h"

struct SaveTexts {
  std::string question;  // 21 bytes
  std::string saved;     // 14 bytes
  std::string notSaved;  // 20 bytes
};

// Built on first use.
const SaveTexts& saveTexts();

// The message line after a failed save: what failed and why, at most 69
// bytes so that the page indicator at column 70 stays.
const std::string& saveFailureText(SaveFailure failure);
