// The save prompt: the question, the answer, both files, the result.
#include "page/save_prompt.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "data/data_state.h"
#include "data/file_names.h"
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

// Saves the main file from side 1 and the second file from side 2; stops at
// the first failure, so that the second file is not written after it.
SaveFailure saveAll() {
  dataState.mainFileName = mainDataFileName();
  std::vector<std::string> files{dataState.mainFileName};
  if (dataState.hasSecondFile) files.push_back(dataState.secondFileName);
  const std::vector<std::string> backups = chooseBackupNames(files);
  for (std::size_t k = 0; k < files.size(); ++k) {
    const SaveFailure failure = saveDataFile(files[k], static_cast<int>(k) + 1, backups[k]);
    if (failure != SaveFailure::None) return failure;
  }
  return SaveFailure::None;
}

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
