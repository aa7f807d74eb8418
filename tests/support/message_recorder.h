// What the message line showed during a scripted session: the in-memory
// backend that keeps the line each time the screen was shown and at every
// pause, and the helpers that lay a text out as the line shows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/memory_backend.h"
#include "page/screen_regions.h"

// The screen row of the message line.
constexpr int kMessageScreenRow = kListWindowTop + kMessageLine - 1;
// The message line's columns in front of the page indicator.
constexpr std::size_t kMessageColumns = kPageIndicatorColumn - 1;

class MessageRecorder : public MemoryBackend {
 public:
  // The message line's 80 bytes each time the screen was shown (whenever
  // the program waited: for a key, or before a pause) and at every pause.
  std::vector<std::string> shownMessages;
  std::vector<std::string> heldMessages;
  // The status row (UTF-8, beside the grid) at every pause.
  std::vector<std::string> heldStatusRows;
  // Keys typed later: they are not waiting when the program polls, but
  // arrive once it blocks for a key, as the answer to the offer to save does.
  std::string typedLater;

  void present(const VirtualScreen& screen) override;
  void sleepMs(int milliseconds) override;
  std::uint8_t nextKeyByte() override;
};

// Types "y" and runs the save prompt from column 1 of the message line; the
// line in front of the page indicator as the pause after the save showed it.
std::string saveAnsweringYes(MessageRecorder& screen);

// A text on a screen row of blanks from column, as the row's 80 bytes.
std::string rowOf(std::string_view sjisText, int column = 1);
// A message as it stands on the line: padded with blanks to column 69.
std::string asShown(std::string_view sjisText);
