// readNumber: an echoed, editable input line, read one number word at a time.
#include "console/line_input.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/kana.h"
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
  char32_t untypable = 0;  // the character a "?" stands for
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

// What the line editor reads: numbers, or text, which also takes the
// characters the old keyboard cannot type, to name them.
enum class LineKind { Number, Text };

class LineEditor {
 public:
  LineEditor(std::size_t capacity, LineEscape escape, LineKind kind)
      : capacity_(capacity), escape_(escape), kind_(kind) {}

  // Echoes prefill as if it had been typed.
  void prefill(std::string_view text) {
    while (!text.empty()) {
      const std::size_t size = sjisCharSize(text);
      append(std::string(text.substr(0, size)), size == 2 ? pairCells() : 1);
      text.remove_prefix(size);
    }
  }

  // Reads keys until RETURN and gives the typed line; nullopt when ESC
  // cancels it.
  std::optional<TypedLine> read() {
    for (;;) {
      const std::uint8_t key = nextByte();
      if (key == kKeyReturn) {
        newLine();
        return TypedLine{line_, firstUntypable()};
      }
      if (key == kNoCharacterKey) {
        // The code of a key without a character.
        if (nextByte() == kKeyUntypable && untypableCharacter() != 0)
          append("?", 1, untypableCharacter());
      } else if (key == kKeyBs) {
        eraseLast();
      } else if (key == kKeyEsc) {
        if (escape_ == LineEscape::Cancel ||
            (escape_ == LineEscape::EraseThenCancel && typed_.empty()))
          return std::nullopt;
        while (!typed_.empty()) eraseLast();
      } else if (key >= kKeySpace) {
        type(key);
      }
    }
  }

 private:
  std::uint8_t nextByte() {
    if (putBack_ < 0) return kind_ == LineKind::Text ? readTextKey() : readKey();
    const auto key = static_cast<std::uint8_t>(putBack_);
    putBack_ = -1;
    return key;
  }

  // A pair that does not fit before the right edge takes a blank there as well.
  static int pairCells() { return cursorColumnInWindow() == windowWidth() ? 3 : 2; }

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
    append(std::string{static_cast<char>(key), static_cast<char>(trail)}, pairCells());
  }

  void append(const std::string& bytes, int cells, char32_t untypable = 0) {
    if (line_.size() + bytes.size() > capacity_) return;
    line_ += bytes;
    typed_.push_back({bytes.size(), cells, untypable});
    writeText(bytes);
  }

  char32_t firstUntypable() const {
    for (const EchoedChar& typed : typed_)
      if (typed.untypable != 0) return typed.untypable;
    return 0;
  }

  void eraseLast() {
    if (typed_.empty()) return;
    const EchoedChar last = typed_.back();
    typed_.pop_back();
    line_.resize(line_.size() - last.bytes);
    eraseOnScreen(last);
  }

  std::size_t capacity_;
  LineEscape escape_;
  LineKind kind_;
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

NumberInput readNumber() {
  for (;;) {
    while (pendingPosition < pendingLine.size() && !isWordByte(pendingLine[pendingPosition]))
      ++pendingPosition;
    if (pendingPosition < pendingLine.size()) break;
    std::optional<TypedLine> line =
        LineEditor(kLineCapacity, LineEscape::EraseThenCancel, LineKind::Number).read();
    if (!line) {
      resetLineInput();
      return {std::nullopt, true};
    }
    pendingLine = std::move(line->bytes);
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
  return {number, false};
}

std::optional<TypedLine> readTextLine(std::string_view prefill, std::size_t capacity,
                                      LineEscape escape) {
  // A text prompt starts afresh: no rest of a number line answers it.
  resetLineInput();
  LineEditor editor(capacity, escape, LineKind::Text);
  editor.prefill(prefill);
  return editor.read();
}
