// readNumber: an echoed, editable input line, read one number word at a time.
#include "console/line_input.h"

#include <cstddef>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"

namespace {

constexpr std::size_t kLineCapacity = 126;

// What is left of the last line read, for the next readNumber.
std::string pendingLine;
std::size_t pendingPosition = 0;

// One typed character as echoed: its bytes and the cells its echo took (a
// double-byte character that did not fit before the right edge took a
// blank there as well).
struct EchoedChar {
  std::size_t bytes;
  int cells;
};

int windowWidth() {
  const VirtualScreen& screen = consoleScreen();
  return screen.windowRight - screen.windowLeft + 1;
}

// Moves the cursor back over the cells of the last echoed character, wrapping
// to the row above; the cursor stands right after that character.
void moveBackCells(int cells) {
  const int width = windowWidth();
  int column = cursorColumnInWindow() - cells;
  int row = cursorRowInWindow();
  while (column < 1 && row > 1) {
    column += width;
    --row;
  }
  moveCursor(column < 1 ? 1 : column, row);
}

// Blanks the last echoed character on screen and leaves the cursor where it began.
void eraseOnScreen(const EchoedChar& typed) {
  moveBackCells(typed.cells);
  const int column = cursorColumnInWindow();
  const int row = cursorRowInWindow();
  for (int cell = 0; cell < typed.cells; ++cell) writeChar(' ');
  moveCursor(column, row);
}

class LineEditor {
 public:
  // Reads keys until RETURN and gives the typed line.
  std::string read() {
    for (;;) {
      const std::uint8_t key = nextByte();
      if (key == kKeyReturn) {
        newLine();
        return line_;
      }
      if (key == kNoCharacterKey) {
        readKey();  // the code of a key without a character
      } else if (key == kKeyBs) {
        eraseLast();
      } else if (key == kKeyEsc) {
        while (!typed_.empty()) eraseLast();
      } else if (key >= kKeySpace) {
        type(key);
      }
    }
  }

 private:
  std::uint8_t nextByte() {
    if (putBack_ < 0) return readKey();
    const auto key = static_cast<std::uint8_t>(putBack_);
    putBack_ = -1;
    return key;
  }

  void type(std::uint8_t key) {
    if (!isSjisLeadByte(key)) {
      append(std::string(1, static_cast<char>(key)), 1);
      return;
    }
    const std::uint8_t trail = nextByte();
    if (!isSjisTrailByte(trail)) {
      // A lead byte without its trail byte is dropped; the next key counts alone.
      putBack_ = trail;
      return;
    }
    const int cells = cursorColumnInWindow() == windowWidth() ? 3 : 2;
    append(std::string{static_cast<char>(key), static_cast<char>(trail)}, cells);
  }

  void append(const std::string& bytes, int cells) {
    if (line_.size() + bytes.size() > kLineCapacity) return;
    line_ += bytes;
    typed_.push_back({bytes.size(), cells});
    writeText(bytes);
  }

  void eraseLast() {
    if (typed_.empty()) return;
    const EchoedChar last = typed_.back();
    typed_.pop_back();
    line_.resize(line_.size() - last.bytes);
    eraseOnScreen(last);
  }

  std::string line_;
  std::vector<EchoedChar> typed_;
  int putBack_ = -1;
};

bool isWordByte(char byte) { return static_cast<std::uint8_t>(byte) > 0x20; }

bool isDecimalDigit(char byte) { return byte >= '0' && byte <= '9'; }

int hexDigitValue(char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::int32_t> parseNumberWord(std::string_view word) {
  bool negative = false;
  if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
    negative = word.front() == '-';
    word.remove_prefix(1);
  }
  if (word.empty()) return std::nullopt;
  if (word.front() == '$') {
    word.remove_prefix(1);
    if (word.empty()) return std::nullopt;
    // The value must fit in 32 bits, not the digits: leading zeros count for
    // nothing, as in a decimal number.
    std::uint64_t pattern = 0;
    for (const char byte : word) {
      const int digit = hexDigitValue(byte);
      if (digit < 0) return std::nullopt;
      pattern = pattern * 16 + static_cast<std::uint64_t>(digit);
      if (pattern > 0xFFFFFFFFu) return std::nullopt;
    }
    const auto bits = static_cast<std::uint32_t>(pattern);
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
  }
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t magnitude = 0;
  for (const char byte : word) {
    if (!isDecimalDigit(byte)) return std::nullopt;
    magnitude = magnitude * 10 + (byte - '0');
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

void resetLineInput() {
  pendingLine.clear();
  pendingPosition = 0;
}

std::optional<std::int32_t> readNumber() {
  for (;;) {
    while (pendingPosition < pendingLine.size() && !isWordByte(pendingLine[pendingPosition]))
      ++pendingPosition;
    if (pendingPosition < pendingLine.size()) break;
    pendingLine = LineEditor{}.read();
    pendingPosition = 0;
  }
  const std::size_t start = pendingPosition;
  while (pendingPosition < pendingLine.size() && isWordByte(pendingLine[pendingPosition]))
    ++pendingPosition;
  const auto number =
      parseNumberWord(std::string_view(pendingLine).substr(start, pendingPosition - start));
  // A word that is no number drops the rest of its line: the caller refuses
  // the answer, and nothing typed after it is taken as the next one.
  if (!number) resetLineInput();
  return number;
}
