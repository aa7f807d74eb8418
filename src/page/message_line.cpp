// Questions and results on the roster screen's message line.
#include "page/message_line.h"

#include <string>

#include "console/console.h"
#include "page/screen_regions.h"

namespace {

constexpr int kHoldMs = 1000;

}  // namespace

void toMessageLine() { moveCursor(1, kMessageLine); }

void blankMessageLine(std::string_view blank) {
  toMessageLine();
  writeText(blank);
  toMessageLine();
}

// Columns count from 1, so one blank fewer than the indicator's column stops just short of the
// page number.
void clearMessageLine() { blankMessageLine(std::string(kPageIndicatorColumn - 1, ' ')); }

std::uint8_t askOnMessageLine(std::string_view question, std::string_view blank) {
  writeText(question);
  const std::uint8_t key = readKey();
  // Without a blank only the cursor goes back: the question stays on the screen until something
  // overwrites it.
  if (blank.empty())
    toMessageLine();
  else
    blankMessageLine(blank);
  return key;
}

void holdMessage() { pauseMs(kHoldMs); }

// The result is not blanked after the hold, and the cursor stays behind it.
void showResult(std::string_view result) {
  writeText(result);
  holdMessage();
}
