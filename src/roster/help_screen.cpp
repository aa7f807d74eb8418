// The help screen: drawn over the whole screen, the roster put back after.
#include "roster/help_screen.h"

#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "roster/help_texts.h"

std::uint8_t showHelpScreen() {
  // The snapshot holds the highlight too; the help shows none.
  const VirtualScreen roster = savedScreen();
  clearHighlight();
  setWindow(1, 1, kScreenColumns, kScreenRows);
  clearWindow();
  int row = 1;
  for (const std::string& text : helpScreenRows()) {
    moveCursor(1, row++);
    writeText(text);
  }
  moveCursor(1, 1);
  if (readKey() == kNoCharacterKey) readKey();
  restoreScreen(roster);
  return kKeyHelp;
}
