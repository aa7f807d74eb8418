// The old machine's text-screen rules on a grid of byte cells.
#include "console/virtual_screen.h"

bool isSjisLeadByte(std::uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool isSjisTrailByte(std::uint8_t byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

bool isControlByte(std::uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

bool isUserDefinedLead(std::uint8_t byte) { return byte >= 0xF0 && byte <= 0xF9; }

Highlight highlightSpan(int row, int firstColumn, int lastColumn) {
  const bool valid = row >= 1 && row <= kScreenRows && firstColumn >= 1 &&
                     firstColumn <= lastColumn && lastColumn <= kScreenColumns;
  return valid ? Highlight{row, firstColumn, lastColumn} : Highlight{};
}

namespace {

constexpr std::uint8_t kBlank = ' ';

Cell& cellAt(VirtualScreen& screen, int column, int line) {
  return screen.cells[static_cast<std::size_t>(line - 1)][static_cast<std::size_t>(column - 1)];
}

void blankCell(Cell& cell) { cell = Cell{}; }

// Blanks both halves of any pair that straddles the window's left or right
// edge on this line, so that moving or clearing the window's cells never
// leaves half a character behind outside it.
void splitPairsAtWindowEdges(VirtualScreen& screen, int line) {
  if (screen.windowLeft > 1 && cellAt(screen, screen.windowLeft, line).kind == CellKind::Trail) {
    blankCell(cellAt(screen, screen.windowLeft - 1, line));
    blankCell(cellAt(screen, screen.windowLeft, line));
  }
  if (screen.windowRight < kScreenColumns &&
      cellAt(screen, screen.windowRight, line).kind == CellKind::Lead) {
    blankCell(cellAt(screen, screen.windowRight, line));
    blankCell(cellAt(screen, screen.windowRight + 1, line));
  }
}

void scrollWindowUp(VirtualScreen& screen) {
  for (int line = screen.windowTop; line <= screen.windowBottom; ++line)
    splitPairsAtWindowEdges(screen, line);
  for (int line = screen.windowTop; line <= screen.windowBottom; ++line) {
    for (int column = screen.windowLeft; column <= screen.windowRight; ++column) {
      Cell& cell = cellAt(screen, column, line);
      if (line == screen.windowBottom)
        blankCell(cell);
      else
        cell = cellAt(screen, column, line + 1);
    }
  }
}

void lineFeed(VirtualScreen& screen) {
  if (screen.cursorLine == screen.windowBottom)
    scrollWindowUp(screen);
  else
    ++screen.cursorLine;
}

// Writes one cell at the cursor and advances it; past the window's right
// edge the cursor goes to the next row, scrolling from the bottom row at once.
void putCell(VirtualScreen& screen, std::uint8_t byte, CellKind kind) {
  Cell& cell = cellAt(screen, screen.cursorColumn, screen.cursorLine);
  if (cell.kind == CellKind::Lead && screen.cursorColumn < kScreenColumns)
    blankCell(cellAt(screen, screen.cursorColumn + 1, screen.cursorLine));
  // A trail byte is always written right after its own lead byte, which
  // must survive.
  if (cell.kind == CellKind::Trail && kind != CellKind::Trail && screen.cursorColumn > 1)
    blankCell(cellAt(screen, screen.cursorColumn - 1, screen.cursorLine));
  cell = Cell{byte, kind};
  if (++screen.cursorColumn > screen.windowRight) {
    screen.cursorColumn = screen.windowLeft;
    lineFeed(screen);
  }
}

void putPair(VirtualScreen& screen, std::uint8_t lead, std::uint8_t trail) {
  if (screen.windowLeft == screen.windowRight) {
    // A one-column window can never hold a double-width character: it
    // takes its one cell as a blank, so that output still advances.
    putCell(screen, kBlank, CellKind::Single);
    return;
  }
  if (screen.cursorColumn == screen.windowRight) putCell(screen, kBlank, CellKind::Single);
  putCell(screen, lead, CellKind::Lead);
  putCell(screen, trail, CellKind::Trail);
}

}  // namespace

void VirtualScreen::reset() { *this = VirtualScreen{}; }

void VirtualScreen::setWindow(int left, int top, int right, int bottom) {
  if (left < 1 || left > right || right > kScreenColumns) return;
  if (top < 1 || top > bottom || bottom > kScreenRows) return;
  windowLeft = left;
  windowTop = top;
  windowRight = right;
  windowBottom = bottom;
  cursorColumn = left;
  cursorLine = top;
}

void VirtualScreen::clearWindow() {
  for (int line = windowTop; line <= windowBottom; ++line) {
    splitPairsAtWindowEdges(*this, line);
    for (int column = windowLeft; column <= windowRight; ++column)
      blankCell(cellAt(*this, column, line));
  }
  cursorColumn = windowLeft;
  cursorLine = windowTop;
}

void VirtualScreen::moveCursor(int column, int row) {
  if (column < 1 || column > windowRight - windowLeft + 1) return;
  if (row < 1 || row > windowBottom - windowTop + 1) return;
  cursorColumn = windowLeft + column - 1;
  cursorLine = windowTop + row - 1;
}

void VirtualScreen::writeByte(std::uint8_t byte) {
  if (pendingLead != 0) {
    // Whatever byte follows a lead byte is its second half, a control byte
    // too: the pair takes its two cells and nothing else happens.
    putPair(*this, pendingLead, byte);
    pendingLead = 0;
    return;
  }
  switch (byte) {
    case '\r':
      cursorColumn = windowLeft;
      return;
    case '\n':
      lineFeed(*this);
      return;
    case '\b':
      if (cursorColumn > windowLeft) --cursorColumn;
      return;
    case '\a':
      ++bells;
      return;
    default:
      break;
  }
  if (isSjisLeadByte(byte))
    pendingLead = byte;
  else
    putCell(*this, byte, CellKind::Single);
}

void VirtualScreen::writeBytes(std::string_view bytes) {
  for (const char byte : bytes) writeByte(static_cast<std::uint8_t>(byte));
}

std::string VirtualScreen::rowBytes(int row) const {
  if (row < 1 || row > kScreenRows) return {};
  std::string bytes;
  for (const Cell& cell : cells[static_cast<std::size_t>(row - 1)])
    bytes.push_back(static_cast<char>(cell.byte));
  return bytes;
}
