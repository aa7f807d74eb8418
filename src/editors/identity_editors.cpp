// The sex, age, parent and face editors: who a character is.
#include "editors/identity_editors.h"

#include <cstdint>

#include "console/console.h"
#include "console/line_input.h"
#include "console/random.h"
#include "data/data_state.h"
#include "data/fields.h"
#include "editors/editor_support.h"
#include "editors/editor_texts.h"
#include "page/message_line.h"
#include "page/roster_state.h"

namespace {

// Turns a short answer on the message line into the coded bytes of the record under the cursor.
// Each editor asks, returns before touching the record when the answer is refused, and otherwise
// stores the new bytes before it calls confirmChange. Sex and age are stored as codes, and a
// parent as a copy of the face pair of another record on the same side.
constexpr auto kMaleCodeBase = static_cast<std::uint8_t>(kSexCodeLowRange.low);
constexpr std::uint8_t kFemaleCodeBase = kFemaleBit | kMaleCodeBase;
constexpr auto kSexCodeChoices =
    static_cast<std::uint32_t>(kSexCodeLowRange.high - kSexCodeLowRange.low + 1);

}  // namespace

void editSex() {
  const EditorTexts& texts = editorTexts();
  const std::uint8_t key = askOnMessageLine(texts.sexPrompt);
  // ESC and other keys leave without a message.
  if (key != '1' && key != '2') return;
  const bool female = key == '2';
  writeText(female ? texts.female : texts.male);
  writeText(texts.setSuffix);
  // The low bits are drawn anew each time, also when the sex stays the same.
  const auto low = static_cast<std::uint8_t>(randomBelow(kSexCodeChoices));
  const std::uint8_t base = female ? kFemaleCodeBase : kMaleCodeBase;
  recordUnderCursor().sexCode = static_cast<std::uint8_t>(base + low);
  confirmChange();
}

void editAge() {
  const EditorTexts& texts = editorTexts();
  writeText(texts.agePrompt);
  const auto age = readNumber().number;
  toMessageLine();
  if (!age || !kAgeRange.holds(*age)) return;
  // The age is stored as its distance below kAgeBase, so a higher age gives a lower code.
  recordUnderCursor().ageCode = static_cast<std::uint8_t>(kAgeBase - *age);
  writeText(texts.ageLabel);
  writeNumber(*age);
  writeText(texts.ageSuffix);
  confirmChange();
}

void editParent() {
  const EditorTexts& texts = editorTexts();
  writeText(texts.parentPrompt);
  const auto n = readNumber().number;
  toMessageLine();
  // The message follows the blanking, from column 44.
  writeText(texts.promptBlank);
  if (!n) return;
  CharacterRecord& record = recordUnderCursor();
  // A full side's firstEmpty is recordCount + 1, so every record of it can be named.
  const int lastInUse = dataState.firstEmpty[rosterState.currentSide] - 1;
  // With firstEmpty at 5, entries 1 to 4 are accepted; 5 or a negative number changes nothing.
  if (*n >= 1 && *n <= lastInUse) {
    const CharacterRecord& parent = dataState.records[*n][rosterState.currentSide];
    // The link is the parent's face pair, not its entry number, so it does not depend on the
    // parent's position in the table.
    record.parentFaceNo = parent.faceNo;
    record.parentFaceBank = parent.faceBank;
    writeText(texts.parentSet);
    writeNumber(*n);
    writeText(texts.setSuffix);
  } else if (*n == 0) {
    record.parentFaceNo = kNoParent;
    record.parentFaceBank = kNoParent;
    writeText(texts.parentNone);
  } else {
    return;
  }
  confirmChange();
}

void editFace() {
  const EditorTexts& texts = editorTexts();
  writeText(texts.facePrompt);
  const auto n = readNumber().number;
  toMessageLine();
  writeText(texts.promptBlank);
  if (!n || !isFaceNumber(*n)) return;
  CharacterRecord& record = recordUnderCursor();
  record.faceBank = faceBankOf(*n);
  // The cast keeps the low byte: 300 would leave 44, and the bank carries the rest.
  record.faceNo = static_cast<std::uint8_t>(*n);
  // Writing the blanks moved the cursor, so the message needs the line's start again.
  toMessageLine();
  writeText(texts.faceSet);
  writeNumber(record.faceNo);
  writeText(texts.comma);
  writeNumber(record.faceBank);
  writeText(texts.setSuffix);
  confirmChange();
}
