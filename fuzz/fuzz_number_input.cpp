// Fuzz entry for readNumber: any key bytes typed into the echoed input line,
// in any window and from any cursor position.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/line_input.h"
#include "console/memory_backend.h"
#include "console/os/runtime.h"
#include "fuzz_checks.h"

namespace {

using Number = std::optional<std::int32_t>;

// Input: one flags byte, the window (left, top, right, bottom) and the cursor
// (column, row) as one byte each, then the keys.
constexpr std::size_t kHeaderSize = 7;

// With flag bit 0 the keys are taken from this alphabet (any other byte is
// mapped into it), which holds no editing key, so that the numbers read can
// be told from the lines typed.
constexpr std::string_view kPlainKeys = "0123456789$+-abcdefABCDEFx \r";
constexpr std::size_t kLineCapacity = 126;

// The value of a number word, worked out with the standard library's parser.
Number referenceNumber(std::string_view word) {
  bool negative = false;
  if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
    negative = word.front() == '-';
    word.remove_prefix(1);
  }
  const bool hexadecimal = !word.empty() && word.front() == '$';
  if (hexadecimal) word.remove_prefix(1);
  if (word.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value, hexadecimal ? 16 : 10);
  if (error != std::errc{} || stop != end) return std::nullopt;
  if (hexadecimal) {
    if (value > 0xFFFFFFFFu) return std::nullopt;
    std::uint32_t pattern = static_cast<std::uint32_t>(value);
    if (negative) pattern = 0u - pattern;
    return static_cast<std::int32_t>(pattern);
  }
  if (value > (negative ? 2147483648u : 2147483647u)) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value)
                                            : static_cast<std::int64_t>(value));
}

// What readNumber must give for plain keys: the words of each finished line
// in turn (a line holds at most 126 bytes), where a word that is no number
// ends its line.
std::vector<Number> expectedNumbers(std::string_view keys) {
  std::vector<Number> numbers;
  for (std::size_t lineEnd; (lineEnd = keys.find('\r')) != std::string_view::npos;) {
    std::string_view line = keys.substr(0, std::min(lineEnd, kLineCapacity));
    keys.remove_prefix(lineEnd + 1);
    for (std::size_t start; (start = line.find_first_not_of(' ')) != std::string_view::npos;) {
      line.remove_prefix(start);
      const std::string_view word = line.substr(0, line.find(' '));
      line.remove_prefix(word.size());
      numbers.push_back(referenceNumber(word));
      if (!numbers.back()) break;
    }
  }
  return numbers;
}

std::string numberText(const Number& number) {
  return number ? std::to_string(*number) : std::string("no number");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderSize) return 0;
  const bool plain = (data[0] & 1) != 0;
  std::string keys(reinterpret_cast<const char*>(data + kHeaderSize), size - kHeaderSize);
  if (plain)
    for (char& key : keys)
      if (kPlainKeys.find(key) == std::string_view::npos)
        key = kPlainKeys[static_cast<std::uint8_t>(key) % kPlainKeys.size()];

  MemoryBackend backend;
  startConsole(backend);
  // Out-of-range values are kept now and then: the console must ignore them.
  setWindow(data[1] % 82, data[2] % 26, data[3] % 82, data[4] % 26);
  moveCursor(data[5] % 82, data[6] % 26);
  backend.type(keys);

  std::vector<Number> numbers;
  try {
    for (;;) {
      numbers.push_back(readNumber().number);
      checkScreen(consoleScreen());
    }
  } catch (const KeyScriptExhausted&) {
  } catch (const ProgramHalt&) {
    // The STOP key, byte 3, ends the input.
  }
  checkScreen(consoleScreen());

  if (plain) {
    const std::vector<Number> expected = expectedNumbers(keys);
    if (numbers.size() != expected.size())
      invariantBroken(std::to_string(numbers.size()) + " numbers read, " +
                      std::to_string(expected.size()) + " typed");
    for (std::size_t i = 0; i < numbers.size(); ++i)
      if (numbers[i] != expected[i])
        invariantBroken("number " + std::to_string(i + 1) + " read as " + numberText(numbers[i]) +
                        ", typed " + numberText(expected[i]));
  }
  return 0;
}
