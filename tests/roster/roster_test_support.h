// Helpers shared by the roster tests: records that differ in every field,
// and running the loop.
#pragma once

#include <string>
#include <string_view>

#include "data/record.h"
#include "support/message_recorder.h"
#include "support/session.h"

// A record in use whose every byte, the uninterpreted ones too, depends on
// seed, so that a record moved whole can be told from its neighbours.
CharacterRecord seededRecord(int seed);

// Side filled with seededRecord(1000 * side + i) for the first inUse
// records, empty records after them; firstEmpty and pageCount follow, and
// the side counts as its file's content.
void fillSeeded(int side, int recordCount, int inUse);

// Types keys and runs the main loop until it returns. The loop acts on the
// code byte of a key without a character alone, so most scripts give such a
// key as its code byte (kKeyDown, kKeyRollDown) and only some as the whole
// key (codeKey).
void runLoop(ScriptedSession& session, std::string_view keys);

struct WatchedRun {
  ScriptedSession session;
  MessageRecorder screen;
  WatchedRun();
  // Runs the loop on keys; typedLater answers the offer to save, if any.
  void run(std::string_view keys, std::string_view typedLater = "");
  // How many waits showed this message on the message line.
  int timesShown(const std::string& sjisText) const;
};
