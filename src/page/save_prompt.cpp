// The save prompt: the question, the answer, both files, the result.
#include "page/save_prompt.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "data/data_state.h"
#include "data/save.h"
#include "page/message_line.h"
#include "page/save_texts.h"
#include "page/screen_regions.h"

namespace {

// The question and the 26-byte message that may stand before it.
constexpr int kPromptBlanks = 47;
// The longer of the two usual results.
constexpr int kResultBlanks = 20;
constexpr int kResultColumn = kResultBlanks + 1;

}  // namespace

std::uint8_t savePrompt() {
  const SaveTexts& texts = saveTexts();
  const std::uint8_t answer = askOnMessageLine(texts.question, std::string(kPromptBlanks, ' '));
  std::string result = texts.notSaved;
  if (isYesAnswer(answer)) {
    const SaveFailure failure = saveAll();
    if (failure == SaveFailure::None) {
      result = texts.saved;
      dataState.modified = false;
    } else {
      result = saveFailureText(failure);
    }
  }
  showResult(result);
  blankMessageLine(std::string(std::max<std::size_t>(kResultBlanks, result.size()), ' '));
  moveCursor(kResultColumn, kMessageLine);
  return answer;
}
