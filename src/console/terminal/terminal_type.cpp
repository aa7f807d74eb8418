// The TERM check before the screen is set up, and terminfo string look-ups.
#include "console/terminal/terminal_type.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>

// Loads the terminfo entry TERM names only long enough to look up cup, and answers with the first
// check that fails.
std::string terminalTypeProblem(int outputFd) {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') return "TERM is not set";
  int status = 0;
  // Given a status pointer, setupterm returns its failure; with a null one it would print a
  // message and exit.
  if (setupterm(type, outputFd, &status) != OK)
    return std::string("unknown terminal type TERM=") + type;
  const bool addressable = terminfoString("cup") != nullptr;
  del_curterm(cur_term);
  if (!addressable)
    return std::string("the terminal type TERM=") + type + " cannot move the cursor";
  return {};
}

const char* terminfoString(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}
