// Whether the terminal named by TERM can run the editor.
#pragma once

#include <string>

// Empty when TERM names a terminal that can address the cursor; otherwise
// a one-line reason. Asks terminfo without starting ncurses, whose newterm
// loses memory when it fails.
std::string terminalTypeProblem(int outputFd);
