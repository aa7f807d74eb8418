// The old machine's 80 x 24 text screen as a grid of byte cells: window,
// cursor, wrap, scroll and Shift-JIS pairs. Pure logic, no I/O.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/sjis_bytes.h"

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 24;

// What a cell holds: a one-byte character, or one half of a double-byte one.
enum class CellKind : std::uint8_t { Single, Lead, Trail };

struct Cell {
  std::uint8_t byte = ' ';
  CellKind kind = CellKind::Single;
};

// A span of one screen row shown in reverse video; row 0 when there is none.
// An attribute only: the cells keep their bytes.
struct Highlight {
  int row = 0;
  int firstColumn = 0;
  int lastColumn = 0;
  bool operator==(const Highlight&) const = default;
};

// The span for screen row 1-24 and columns 1-80 with first <= last; no
// highlight for anything else.
Highlight highlightSpan(int row, int firstColumn, int lastColumn);

struct VirtualScreen {
  std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells{};
  // Window and cursor in screen coordinates, 1-based and inclusive.
  int windowLeft = 1, windowTop = 1, windowRight = kScreenColumns, windowBottom = kScreenRows;
  int cursorColumn = 1, cursorLine = 1;
  // A lead byte written last, waiting for its trail byte; 0 when none waits.
  std::uint8_t pendingLead = 0;
  int bells = 0;  // BEL bytes written so far, for the backend to sound

  // Shown beside the grid, never on it: no cell changes for them. Text is
  // inert UTF-8 (console/utf8.h).
  Highlight highlight;
  std::string title;      // for the terminal's title
  std::string statusRow;  // for a row under the 24, where the terminal has one

  void reset();
  // Takes effect only for 1 <= left <= right <= 80 and 1 <= top <= bottom <= 24; homes the cursor.
  void setWindow(int left, int top, int right, int bottom);
  void clearWindow();
  // Window-relative, 1-based; ignored outside the window.
  void moveCursor(int column, int row);
  int windowColumn() const { return cursorColumn - windowLeft + 1; }
  int windowRow() const { return cursorLine - windowTop + 1; }
  void writeByte(std::uint8_t byte);
  void writeBytes(std::string_view bytes);
  // Bytes from a data file: each takes a cell, CR, LF, BS and BEL too, so
  // that none moves the cursor or rings; a 0 byte, which pads a name, takes
  // a blank; lead bytes pair as in writeByte.
  void writeInert(std::string_view bytes);

  // The 80 bytes of a screen row (1-based) as stored.
  std::string rowBytes(int row) const;
};
