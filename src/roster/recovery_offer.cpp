// Offering the recovery file once the roster is shown.
#include "roster/recovery_offer.h"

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
void sayLeftAlone(const std::string& reason) {
  const PathParts parts = splitPath(recoveryFileName());
  const std::string named = parts.name + parts.extension + reason;
  say(named.size() <= kPageIndicatorColumn - 1 ? named : rosterTexts().recoveryFile + reason);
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
  switch (findRecovery(recovery)) {
    case RecoveryFound::None:
      return;
    case RecoveryFound::Damaged:
      sayLeftAlone(texts.recoveryDamaged);
      return;
    case RecoveryFound::Unreadable:
      sayLeftAlone(texts.recoveryUnreadable);
      return;
    case RecoveryFound::OtherFiles:
      sayLeftAlone(texts.recoveryOtherFiles);
      return;
    case RecoveryFound::Matching:
      break;
  }
  if (!askToRestore()) {
    discardRecovery();
    say(texts.recoveryDiscarded);
  } else if (const ChangePlace* place = applyRecovery(recovery, texts.restoreLabel)) {
    showChange(*place, texts.recoveryRestored);
  } else {
    say(texts.recoveryRestored);
  }
}
