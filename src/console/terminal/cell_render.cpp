// Byte cells to terminal cells: decoding, placeholders and widths.
#include "console/terminal/cell_render.h"

#include <cstdint>
#include <string>
#include <unordered_map>

#include "console/sjis.h"
#include "console/terminal/ambiguous_width.h"
#include "console/utf8.h"

namespace {

constexpr char32_t kNoCharacter = 0;

// The one character of a short UTF-8 text; kNoCharacter when it holds
// anything else.
char32_t singleCodePoint(const std::string& utf8) {
  const std::u32string characters = decodeUtf8(utf8, kNoCharacter);
  return characters.size() == 1 ? characters[0] : kNoCharacter;
}

// Decoding goes through iconv; a page shows the same few hundred codes
// again and again, so each is decoded once.
char32_t decodeCached(std::uint16_t code, std::string_view bytes) {
  static std::unordered_map<std::uint16_t, char32_t> decoded;
  const auto found = decoded.find(code);
  if (found != decoded.end()) return found->second;
  const char32_t glyph = singleCodePoint(sjisCharToUtf8(bytes));
  decoded.emplace(code, glyph);
  return glyph;
}

// A single-byte cell: ASCII and the half-width katakana have a glyph of
// their own; control bytes, undefined bytes and lone lead bytes do not.
TerminalCell singleCell(std::uint8_t byte) {
  if (byte >= 0x20 && byte < 0x7F) return {byte};
  if (byte < 0x80 || isSjisLeadByte(byte)) return {kNoGlyphByte, true};
  const char32_t glyph = decodeCached(byte, std::string(1, static_cast<char>(byte)));
  if (glyph == kNoCharacter || glyphWidth(glyph) != 1) return {kNoGlyphByte, true};
  return {glyph};
}

void putPair(TerminalRow& row, std::size_t column, std::uint8_t lead, std::uint8_t trail) {
  char32_t glyph = kUndecodablePair;
  if (!isUserDefinedLead(lead) && isSjisTrailByte(trail)) {
    const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
    const char32_t decoded = decodeCached(static_cast<std::uint16_t>(lead << 8 | trail), bytes);
    if (decoded != kNoCharacter && glyphWidth(decoded) >= 1) glyph = decoded;
  }
  row[column] = {glyph};
  if (glyphWidth(glyph) == 2)
    row[column + 1] = {U' ', false, true};
  else
    row[column + 1] = {U' '};
}

}  // namespace

TerminalRow renderRow(const std::array<Cell, kScreenColumns>& cells) {
  TerminalRow row;
  for (std::size_t column = 0; column < cells.size(); ++column) {
    const Cell& cell = cells[column];
    const bool pairFollows = cell.kind == CellKind::Lead && column + 1 < cells.size() &&
                             cells[column + 1].kind == CellKind::Trail;
    if (pairFollows) {
      putPair(row, column, cell.byte, cells[column + 1].byte);
      ++column;
    } else if (cell.kind == CellKind::Single) {
      row[column] = singleCell(cell.byte);
    } else {
      row[column] = {kNoGlyphByte, true};
    }
  }
  return row;
}

void highlightCells(TerminalRow& row, int firstColumn, int lastColumn) {
  for (int column = firstColumn; column <= lastColumn; ++column) {
    if (column < 1 || column > kScreenColumns) continue;
    TerminalCell& cell = row[static_cast<std::size_t>(column - 1)];
    if (!cell.continuation) cell.reverse = !cell.reverse;
  }
}
