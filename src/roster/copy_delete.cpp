// Copying entries to the other side and deleting the entry under the cursor,
// with the questions and results of the C and D keys.
#include "roster/copy_delete.h"

#include <vector>

#include "console/console.h"
#include "data/data_state.h"
#include "page/message_line.h"
#include "page/paint.h"
#include "page/roster_state.h"
#include "page/roster_texts.h"

namespace {

// The record numbers a copy takes: the marked entries in page order, or the
// cursor's entry when nothing is marked.
std::vector<int> recordsToCopy() {
  std::vector<int> numbers;
  for (int entry = 1; entry <= kEntriesPerPage; ++entry)
    if (rosterState.marks[entry])
      numbers.push_back(rosterState.currentPage * kEntriesPerPage + entry);
  if (numbers.empty()) numbers.push_back(cursorRecord());
  return numbers;
}

// Asks and clears the question again; returns the answer.
std::uint8_t ask(const std::string& question) {
  clearMessageLine();
  return askOnMessageLine(question, rosterTexts().questionBlank);
}

}  // namespace

int otherSide() { return rosterState.currentSide == 1 ? 2 : 1; }

CopyResult copyEntries() {
  const int target = otherSide();
  std::uint16_t& next = dataState.firstEmpty[target];
  CopyResult result{0, 0};
  for (int source : recordsToCopy()) {
    const CharacterRecord& record = dataState.records[source][rosterState.currentSide];
    // A blank entry would leave an empty record inside the target's entries.
    if (isEmptyRecord(record)) continue;
    // An unloaded side (0) and a full one (recordCount + 1) have no room.
    if (next < 1 || next > dataState.recordCount) {
      ++result.notCopied;
      continue;
    }
    dataState.records[next][target] = record;
    ++next;
    ++result.copied;
    dataState.modified = true;
  }
  return result;
}

bool deleteEntry() {
  if (!deleteRecord(rosterState.currentSide, cursorRecord())) return false;
  dataState.modified = true;
  return true;
}

std::uint8_t confirmCopy() {
  const RosterTexts& texts = rosterTexts();
  const std::uint8_t answer = ask(texts.copyQuestion);
  if (!isYesAnswer(answer)) {
    writeText(texts.notCopied);
  } else if (!dataState.hasSecondFile) {
    writeText(texts.noCopyTarget);
  } else if (const CopyResult result = copyEntries(); result.notCopied > 0) {
    writeText(texts.targetFullBefore +
              formatDecimal(static_cast<std::uint16_t>(result.notCopied), 0) +
              texts.targetFullAfter);
  } else {
    writeText(result.copied > 0 ? texts.copied : texts.nothingToCopy);
  }
  moveCursor(1, rosterState.cursorRow);
  return answer;
}

std::uint8_t confirmDelete() {
  const RosterTexts& texts = rosterTexts();
  const std::uint8_t answer = ask(texts.deleteQuestion);
  const bool deleted = isYesAnswer(answer) && deleteEntry();
  showResult(deleted ? texts.deleted : texts.notDeleted);
  paintPage(rosterState.currentSide, true);
  return answer;
}
