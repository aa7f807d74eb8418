// Program start-up: the command line, loading, the roster, the end.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/os/files.h"

// The integer value of a text holding a number, kept in 16 bits; 0 when the
// text is not entirely a number.
std::int16_t textToInt(const std::string& text);

// Reads the arguments (without the program name) into the file settings:
// the mode, the slot, the second file and the record count.
void readCommandLine(const std::vector<std::string>& arguments);
// Loads side 1 and, where it applies, side 2, as those settings say.
void loadFiles(FileAccess access = FileAccess::ReadWrite);
// Both: how the editor starts.
void parseCommandLine(const std::vector<std::string>& arguments);

// The modes without a terminal: the editor's starting values and the
// command line read, no file loaded yet.
void startWithoutTerminal(const std::vector<std::string>& arguments);
// Then loadFiles; a failure is reported on err as the editor reports it,
// and its exit code returned. 0 when both sides loaded.
int loadFilesReporting(std::ostream& err, FileAccess access);

void hideFunctionKeyRow();

// The report for stderr of a session that a signal ended: its cause. The
// unsaved changes go to the recovery file (data/recovery.h), whose line
// follows.
std::string endOnSignal(int signalNumber);

// Runs the whole program on an installed backend; returns the exit code,
// 128 + the number for a session that a signal ended (a SignalHalt).
// The caller restores the terminal and prints the report of a halt.
int runEditor(const std::vector<std::string>& arguments, ScreenBackend& backend,
              std::string& report);
