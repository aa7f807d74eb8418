// What the terminal shows for each byte cell of a screen row: a glyph, a
// placeholder, or the second half of a wide glyph.
#pragma once

#include <array>

#include "console/virtual_screen.h"

struct TerminalCell {
  char32_t glyph = U' ';
  bool reverse = false;       // a placeholder for a byte that has no glyph, or highlighted
  bool continuation = false;  // covered by the wide glyph in the cell before
  bool operator==(const TerminalCell&) const = default;
};

using TerminalRow = std::array<TerminalCell, kScreenColumns>;

constexpr char32_t kUndecodablePair = U'〓';
constexpr char32_t kNoGlyphByte = U'?';

// Decodes each cell or pair on its own, so that a bad byte costs only its own
// cells. A pair that does not decode, or a user-defined code (lead F0-F9),
// shows 〓 over both cells; a lone lead byte, a control byte and the
// undefined single bytes 80, A0, FD-FF show a reverse '?' in one cell. A
// pair whose glyph takes one terminal cell is followed by an explicit blank.
TerminalRow renderRow(const std::array<Cell, kScreenColumns>& cells);

// Shows the glyphs that begin in columns firstColumn..lastColumn (1-based)
// in reverse video, by flipping it: a placeholder there shows in normal
// video, so that it still stands apart from a real '?' beside it.
void highlightCells(TerminalRow& row, int firstColumn, int lastColumn);
