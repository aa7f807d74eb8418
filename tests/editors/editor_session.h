// The fixture of the editor tests: a side of five records in use, the list
// window painted as the main loop leaves it, and the cursor on record 3.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/record.h"
#include "support/message_recorder.h"
#include "support/session.h"

constexpr int kCursorRecord = 3;

struct EditorSession {
  explicit EditorSession(int inUse = 5, int recordCount = 100);

  // Types keys and runs the item menu once, as the E key does; returns the
  // key the menu ended with.
  std::uint8_t runMenu(std::string_view typed);
  // Runs the menu on keys that leave it waiting for one more key; the screen
  // then shows what the user sees at that moment.
  void runMenuUntilItWaits(std::string_view typed);

  CharacterRecord& underCursor();
  std::string rowBytes(int screenRow) const { return session.rowBytes(screenRow); }
  // The file bytes of every record of side 1, to show that nothing else changed.
  std::string sideBytes() const;

  ScriptedSession session;
  MessageRecorder keys;
};
