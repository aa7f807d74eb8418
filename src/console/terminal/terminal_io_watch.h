// What ncurses does not tell: whether its reads and writes of the terminal
// failed. ncurses 6.4 calls read(2) and write(2) on the terminal's file
// descriptors itself. A write that fails is lost without a word: refresh
// still answers OK and goes on with its next write, so what follows lands
// wherever the cursor happens to be (measured with strace's injected EIO).
// wget_wch answers ERR both for "no key yet" and for an end of file or a
// read error. The program provides its own read and write, which the
// dynamically linked ncurses calls (as with wcwidth); they pass every call
// on unchanged and only note the outcome on the watched descriptors.
#pragma once

// Watches the terminal's input and output from now on, forgetting what was
// noted before; -1 watches nothing.
void watchTerminalIo(int inputFd, int outputFd);

// True when a write to the terminal failed since the last call (an error
// other than EINTR and EAGAIN, or nothing written); clears it.
bool takeTerminalWriteFailure();

// True once a read of the terminal met the end of file or an error other
// than EINTR and EAGAIN: the terminal has gone away.
bool terminalReadFailed();
