// Leaves the terminal usable on every way out: the normal end, exit()
// without endwin, an uncaught exception and the fatal signals.
#pragma once

// Call right after newterm, before the tty is changed: keeps the tty's
// settings and the terminal's reset strings (sgr0, cnorm, rmcup, rmkx),
// and installs the handlers, atexit and std::set_terminate.
void armTerminalRestore(int inputFd, int outputFd);

// Call once endwin has run: from then on there is nothing to restore.
void disarmTerminalRestore();

bool terminalRestoreArmed();
