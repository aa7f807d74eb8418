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
// A copy of the screen, and putting it back: every cell, the window, the
// cursor and what stands beside the grid, as a full-screen view over the
// roster needs.
VirtualScreen savedScreen();
void restoreScreen(const VirtualScreen& saved);

void setWindow(int left, int top, int right, int bottom);
void clearWindow();
void moveCursor(int column, int row);
void writeText(std::string_view sjisBytes);
void writeChar(char byte);
// Bytes from a data file, each drawn as a cell (a 0 byte as a blank): none
// of them moves the cursor, however hostile (see VirtualScreen::writeInert).
void writeCells(std::string_view fileBytes);
void writeNumber(std::int64_t value);  // decimal, no fill
void newLine();                        // CR LF
int cursorColumnInWindow();
int cursorRowInWindow();

// True while a key byte waits; consumes nothing.
bool keyAvailable();
// One key byte, waiting for it; a key without a character gives 0 and then its code.
// A character typed that the old keyboard cannot type (no Shift-JIS form:
// an emoji, 𠮷) is passed over here and by keyAvailable and waitForKey, as
// if it had not been typed.
std::uint8_t readKey();
// The same for a text prompt, which also gets such a character: as 0 and
// kKeyUntypable, untypableCharacter() then telling which it was.
std::uint8_t readTextKey();
// The character behind the last byte readTextKey gave, when that byte was
// the code kKeyUntypable; 0 otherwise.
char32_t untypableCharacter();
// Blocks until keyAvailable() would answer true: the main loop's idle wait.
void waitForKey();

void pauseMs(int milliseconds);

// One byte through the old machine's fast console output, outside the screen
// grid (the backend decides what, if anything, reaches the terminal).
void writeFastConsole(char byte);

// Where-am-I aids that change no cell of the 80 x 24 grid; each shows from
// the next wait on, like any screen change.
// Shows columns firstColumn..lastColumn of a screen row (1-based, screen
// coordinates, not window ones) in reverse video, text unchanged; writing
// text there keeps it. An empty or off-screen span clears it.
void setHighlight(int screenRow, int firstColumn, int lastColumn);
void clearHighlight();
// The terminal's title, where the terminal has one; given back on leaving.
// Control characters and bytes that are not UTF-8 show as '?'.
void setTerminalTitle(std::string_view utf8);
// A row under the 24, shown only while the terminal is taller than 24 rows;
// cut at 80 columns, sanitised like the title.
void setStatusRow(std::string_view utf8);

// Thrown at the next console step (a write or a wait) once the backend
// reports a signal that ends the session; only runEditor and tests catch
// it. The console runs no step inside a save, so a signal that arrives
// during one takes effect when it has finished or failed.
struct SignalHalt {
  int signalNumber;
};
// The exit status of such a session is this plus the signal's number.
constexpr int kSignalExitBase = 128;
