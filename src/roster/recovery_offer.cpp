// Offering the recovery file once the roster is shown.
#include "roster/recovery_offer.h"

#include <algorithm>

#include "console/console.h"
#include "console/os/files.h"
#include "data/recovery.h"
#include "page/message_line.h"
#include "page/roster_state.h"
#include "page/roster_texts.h"
#include "page/screen_regions.h"
#include "roster/undo_keys.h"

namespace {

void say(const std::string& message) {
  toMessageLine();
  writeText(message);
  moveCursor(1, rosterState.cursorRow);
}

// Why a recovery file is left alone, after its name; a name too long for
// the line (one beside a disk image far away) gives way to the word for it.
void sayLeftAlone(const FoundRecovery& file) {
  const RosterTexts& texts = rosterTexts();
  const std::string* reason = &texts.recoveryOtherFiles;
  if (file.found == RecoveryFound::FilesChanged) reason = &texts.recoveryFilesChanged;
  if (file.found == RecoveryFound::Damaged) reason = &texts.recoveryDamaged;
  if (file.found == RecoveryFound::Unreadable) reason = &texts.recoveryUnreadable;
  const PathParts parts = splitPath(file.fileName);
  const std::string named = parts.name + parts.extension + *reason;
  say(named.size() <= kPageIndicatorColumn - 1 ? named : texts.recoveryFile + *reason);
}

// Asks until the answer is "y" or "n"; true for "y".
bool askToRestore() {
  const std::string& question = rosterTexts().recoveryQuestion;
  for (;;) {
    toMessageLine();
    const std::uint8_t answer = askOnMessageLine(question, std::string(question.size(), ' '));
    if (isYesAnswer(answer)) return true;
    if (isNoAnswer(answer)) return false;
  }
}

}  // namespace

void offerRecovery() {
  const RosterTexts& texts = rosterTexts();
  Recovery recovery;
  const std::vector<FoundRecovery> files = findRecovery(recovery);
  const bool offered = std::any_of(files.begin(), files.end(), [](const FoundRecovery& file) {
    return file.found == RecoveryFound::Matching;
  });
  const std::size_t leftAlone = files.size() - (offered ? 1 : 0);
  const std::string count = std::to_string(leftAlone);
  if (!offered) {
    // One is named with its reason; several are counted on the one line.
    if (leftAlone == 1) sayLeftAlone(files.front());
    if (leftAlone > 1) say(texts.recoveriesLeftAlone + count + texts.recoveriesLeftAloneEnd);
    return;
  }
  const std::string others =
      leftAlone == 0 ? "" : texts.othersLeftAlone + count + texts.othersLeftAloneEnd;
  if (!askToRestore()) {
    discardRecovery();
    say(texts.recoveryDiscarded + others);
  } else if (const ChangePlace* place = applyRecovery(recovery, texts.restoreLabel)) {
    showChange(*place, texts.recoveryRestored + others);
  } else {
    say(texts.recoveryRestored + others);
  }
}
