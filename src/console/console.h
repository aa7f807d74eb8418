// The console operations the program uses: window, cursor and output on the
// virtual screen, the keyboard and the pause. Everything goes through the
// installed backend; numbers are read by console/line_input.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/backend.h"
#include "console/virtual_screen.h"

// Installs the backend and resets the screen, the keyboard and the line input.
void startConsole(ScreenBackend& backend);
ScreenBackend& currentBackend();
// The screen as the logic wrote it (tests and backends read it).
const VirtualScreen& consoleScreen();
// Puts back a screen taken earlier from consoleScreen(): every cell, the
// window and the cursor, as a full-screen view over the roster needs.
void restoreScreen(const VirtualScreen& saved);

void setWindow(int left, int top, int right, int bottom);
void clearWindow();
void moveCursor(int column, int row);
void writeText(std::string_view sjisBytes);
void writeChar(char byte);
void writeNumber(std::int64_t value);  // decimal, no fill
void newLine();                        // CR LF
int cursorColumnInWindow();
int cursorRowInWindow();

// True while a key byte waits; consumes nothing.
bool keyAvailable();
// One key byte, waiting for it; a key without a character gives 0 and then its code.
std::uint8_t readKey();
// Blocks until keyAvailable() would answer true: the main loop's idle wait.
void waitForKey();

void pauseMs(int milliseconds);

// One byte through the old machine's fast console output, outside the screen
// grid (the backend decides what, if anything, reaches the terminal).
void writeFastConsole(char byte);
