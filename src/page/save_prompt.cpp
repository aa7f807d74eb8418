// The save prompt: the question, the answer, both files, the result.
#include "page/save_prompt.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "data/data_state.h"
#include "data/file_state.h"
#include "data/save.h"
#include "page/message_line.h"
#include "page/save_texts.h"
#include "page/screen_regions.h"
#include "page/where_am_i.h"

namespace {

// The question and the 26-byte message that may stand before it.
constexpr int kPromptBlanks = 47;
// The longer of the two usual results.
constexpr std::size_t kResultBlanks = 20;
constexpr int kResultColumn = static_cast<int>(kResultBlanks) + 1;

std::uint8_t askToSave() {
  return askOnMessageLine(saveTexts().question, std::string(kPromptBlanks, ' '));
}

// Saves both files; true when every file was written. result: what to say.
bool saveBoth(std::string& result) {
  const SaveFailure failure = saveAll();
  // The title and the status row lose their unsaved mark while the result
  // is still shown, not only at the next key.
  showWhereAmI();
  if (failure == SaveFailure::None) {
    result = saveTexts().saved;
    return true;
  }
  result = onlyTheMainFileSaved()
               ? partialSaveText(storedFileName(dataState.storedFiles[1]),
                                 storedFileName(dataState.storedFiles[2]), failure)
               : saveFailureText(failure);
  return false;
}

// Holds the result for a second and blanks it; the cursor stays at column 21.
void showSaveResult(const std::string& result) {
  showResult(result);
  blankMessageLine(std::string(std::max(kResultBlanks, result.size()), ' '));
  moveCursor(kResultColumn, kMessageLine);
}

}  // namespace

std::uint8_t savePrompt() {
  const std::uint8_t answer = askToSave();
  std::string result = saveTexts().notSaved;
  if (isYesAnswer(answer)) saveBoth(result);
  showSaveResult(result);
  return answer;
}

LeaveAnswer leaveSavePrompt() {
  const std::uint8_t answer = askToSave();
  LeaveAnswer outcome{answer, isNoAnswer(answer)};
  std::string result = outcome.leave ? saveTexts().notSaved : saveTexts().leaveCancelled;
  if (isYesAnswer(answer)) outcome.leave = saveBoth(result);
  showSaveResult(result);
  return outcome;
}
