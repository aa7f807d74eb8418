// Leaves the terminal usable on every way out: the normal end, exit()
// without endwin, an uncaught exception and the fatal signals.
#pragma once

// Call before newterm, which already changes the tty: keeps its settings.
void keepTtySettings(int inputFd);

// Call right after newterm: keeps the terminal's reset strings (sgr0,
// cnorm, rmcup, rmkx) and installs the handlers, atexit and
// std::set_terminate.
void armTerminalRestore(int outputFd);

// Call once endwin has run: from then on there is nothing to restore.
void disarmTerminalRestore();
