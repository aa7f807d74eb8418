// Whether the terminal named by TERM can run the editor, and its terminfo strings.
#pragma once

#include <string>

// Empty when TERM names a terminal that can address the cursor; otherwise
// a one-line reason. Asks terminfo without starting ncurses, whose newterm
// loses memory when it fails.
std::string terminalTypeProblem(int outputFd);

// A string capability of the current terminal; nullptr when it has none
// (terminfo answers -1 for a name that is no string capability).
const char* terminfoString(const char* name);
