// SIGHUP, SIGTERM and SIGINT as values: their handlers only note the signal
// and wake the key wait, and the console ends the session at its next step,
// so that the terminal is restored by main and a save is never cut short.
#pragma once

// Installs the handlers (with SA_RESTART, so that the file services' calls
// go on) and the wake pipe. Until then, and after releaseEndSignals, the
// signals have their default actions.
void catchEndSignals();
void releaseEndSignals();

// The first of these signals caught since catchEndSignals; 0 when none.
// Still answers after releaseEndSignals.
int caughtEndSignal();

// Readable once a signal was caught, for poll() beside the terminal; -1
// when not catching. drainEndSignalWake empties it (the signal stays noted).
int endSignalWakeFd();
void drainEndSignalWake();

// Ends the process by the signal itself, with its default action, so that
// the parent sees the same cause as before (a shell shows 128 + the number);
// returns 128 + the number only if the signal did not end the process.
int endBySignal(int signalNumber);
