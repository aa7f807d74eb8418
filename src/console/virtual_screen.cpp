// The old machine's text-screen rules on a grid of byte cells.
#include "console/virtual_screen.h"

#include <algorithm>
#include <span>

Highlight highlightSpan(int row, int firstColumn, int lastColumn) {
  const bool valid = row >= 1 && row <= kScreenRows && firstColumn >= 1 &&
                     firstColumn <= lastColumn && lastColumn <= kScreenColumns;
  return valid ? Highlight{row, firstColumn, lastColumn} : Highlight{};
}

namespace {

constexpr std::uint8_t kBlank = ' ';

using Row = std::array<Cell, kScreenColumns>;

Row& rowAt(VirtualScreen& screen, int line) {
  return screen.cells[static_cast<std::size_t>(line - 1)];
}

Cell& cellAt(VirtualScreen& screen, int column, int line) {
  return rowAt(screen, line)[static_cast<std::size_t>(column - 1)];
}

// The cells of one row that lie inside the window.
std::span<Cell> windowCells(VirtualScreen& screen, int line) {
  return std::span<Cell>(rowAt(screen, line))
      .subspan(static_cast<std::size_t>(screen.windowLeft - 1),
               static_cast<std::size_t>(screen.windowRight - screen.windowLeft + 1));
}

void blankCell(Cell& cell) { cell = Cell{}; }

// Blanks a row's cells as one block copy rather than a store per cell: a
// page repaint blanks the whole list window.
void blankCells(std::span<Cell> cells) {
  static const std::array<Cell, kScreenColumns> blankRow{};
  std::copy_n(blankRow.data(), cells.size(), cells.data());
}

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
  for (int line = screen.windowTop; line < screen.windowBottom; ++line) {
    const std::span<Cell> below = windowCells(screen, line + 1);
    std::copy_n(below.data(), below.size(), windowCells(screen, line).data());
  }
  blankCells(windowCells(screen, screen.windowBottom));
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

// Whatever byte follows a lead byte is its second half, a control byte too:
// the pair takes its two cells and nothing else happens.
void putByte(VirtualScreen& screen, std::uint8_t byte) {
  if (screen.pendingLead != 0) {
    putPair(screen, screen.pendingLead, byte);
    screen.pendingLead = 0;
  } else if (isSjisLeadByte(byte)) {
    screen.pendingLead = byte;
  } else {
    putCell(screen, byte, CellKind::Single);
  }
}

// What a byte written at the cursor does: takes a cell, waits as a lead
// byte for its second half, or acts on the cursor or the bell; and the byte
// its cell then holds.
enum class ByteRole : std::uint8_t { Cell, Lead, Acts };
struct ByteRoles {
  std::array<ByteRole, 256> role{};
  std::array<std::uint8_t, 256> shown{};
};

ByteRoles byteRoles(bool controlsAct) {
  ByteRoles roles;
  for (std::size_t byte = 0; byte < roles.role.size(); ++byte) {
    const auto value = static_cast<std::uint8_t>(byte);
    const bool acts = value == '\r' || value == '\n' || value == '\b' || value == '\a';
    if (isSjisLeadByte(value))
      roles.role[byte] = ByteRole::Lead;
    else if (acts && controlsAct)
      roles.role[byte] = ByteRole::Acts;
    roles.shown[byte] = value;
  }
  // In a file's text a 0 byte pads a name: a blank.
  if (!controlsAct) roles.shown[0] = ' ';
  return roles;
}

// Built at their first use, so that text written while other files'
// globals are set up already finds them.
const ByteRoles& textRoles() {
  static const ByteRoles roles = byteRoles(true);
  return roles;
}

const ByteRoles& inertRoles() {
  static const ByteRoles roles = byteRoles(false);
  return roles;
}

// Writes the longest start of bytes that fills cells of the cursor's row up
// to the window's right edge: single bytes and whole pairs, up to a byte
// that acts, a pair that would start in the window's last column or a lead
// byte whose second half has not come. Gives the bytes written, one cell
// each. The cells end as putCell one at a time leaves them: pairs inside
// the run are overwritten whole, and only a pair cut by either end of the
// run loses its other half.
std::size_t putRun(VirtualScreen& screen, std::string_view bytes, const ByteRoles& roles) {
  if (screen.pendingLead != 0) return 0;
  Row& row = rowAt(screen, screen.cursorLine);
  const auto first = static_cast<std::size_t>(screen.cursorColumn - 1);
  const std::size_t end =
      std::min(bytes.size(), static_cast<std::size_t>(screen.windowRight) - first);
  const CellKind firstWas = row[first].kind;
  CellKind lastWas = firstWas;
  std::size_t length = 0;
  while (length < end) {
    const auto byte = static_cast<std::uint8_t>(bytes[length]);
    const ByteRole role = roles.role[byte];
    if (role == ByteRole::Cell) {
      lastWas = row[first + length].kind;
      row[first + length] = Cell{roles.shown[byte], CellKind::Single};
      ++length;
    } else if (role == ByteRole::Lead && length + 1 < end) {
      const auto trail = static_cast<std::uint8_t>(bytes[length + 1]);
      lastWas = row[first + length + 1].kind;
      row[first + length] = Cell{byte, CellKind::Lead};
      row[first + length + 1] = Cell{roles.shown[trail], CellKind::Trail};
      length += 2;
    } else {
      break;
    }
  }
  if (length == 0) return 0;
  if (firstWas == CellKind::Trail && first > 0) blankCell(row[first - 1]);
  if (lastWas == CellKind::Lead && first + length < row.size()) blankCell(row[first + length]);
  screen.cursorColumn += static_cast<int>(length);
  if (screen.cursorColumn > screen.windowRight) {
    screen.cursorColumn = screen.windowLeft;
    lineFeed(screen);
  }
  return length;
}

// Text goes in by whole runs of cells where it can, and a byte at a time
// where a byte acts, waits or wraps.
void writeRuns(VirtualScreen& screen, std::string_view bytes, bool controlsAct) {
  while (!bytes.empty()) {
    std::size_t written = putRun(screen, bytes, controlsAct ? textRoles() : inertRoles());
    if (written == 0) {
      const auto byte = static_cast<std::uint8_t>(bytes.front());
      if (controlsAct)
        screen.writeByte(byte);
      else
        putByte(screen, inertRoles().shown[byte]);
      written = 1;
    }
    bytes.remove_prefix(written);
  }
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
    blankCells(windowCells(*this, line));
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
  // A control byte after a lead byte is that lead byte's second half.
  if (pendingLead == 0) {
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
  }
  putByte(*this, byte);
}

void VirtualScreen::writeBytes(std::string_view bytes) { writeRuns(*this, bytes, true); }

void VirtualScreen::writeInert(std::string_view bytes) { writeRuns(*this, bytes, false); }

std::string VirtualScreen::rowBytes(int row) const {
  if (row < 1 || row > kScreenRows) return {};
  std::string bytes;
  for (const Cell& cell : cells[static_cast<std::size_t>(row - 1)])
    bytes.push_back(static_cast<char>(cell.byte));
  return bytes;
}
