// Leaves the terminal usable on every way out: the normal end, exit()
// without endwin, an uncaught exception and the fatal signals (SIGHUP,
// SIGTERM and SIGINT reach main as values: end_signals.h).
#pragma once

#include <string_view>

// Call before newterm, which already changes the tty: keeps its settings.
void keepTtySettings(int inputFd);

// Call right after newterm: keeps the terminal's reset strings (sgr0,
// cnorm, rmcup, rmkx) and installs the handlers, atexit and
// std::set_terminate.
void armTerminalRestore(int outputFd);

// Call once a title was set: the bytes that give the terminal its title
// back, written on every way out (at most 64).
void keepTitleRestore(std::string_view bytes);

// Call once endwin has run: gives the title back; from then on there is
// nothing to restore.
void disarmTerminalRestore();
