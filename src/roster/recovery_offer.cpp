// Offering the recovery file once the roster is shown.
#include "roster/recovery_offer.h"

#include "console/console.h"
#include "data/recovery.h"
#include "page/message_line.h"
#include "page/roster_state.h"
#include "page/roster_texts.h"
#include "roster/undo_keys.h"

namespace {

void say(const std::string& message) {
  toMessageLine();
  writeText(message);
  moveCursor(1, rosterState.cursorRow);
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
      say(recoveryFileName() + texts.recoveryDamaged);
      return;
    case RecoveryFound::Unreadable:
      say(recoveryFileName() + texts.recoveryUnreadable);
      return;
    case RecoveryFound::OtherFiles:
      say(recoveryFileName() + texts.recoveryOtherFiles);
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
