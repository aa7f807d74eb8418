// The records of a JSON text in the dump's form, scanned straight from the
// text. Every byte is checked as simdjson checks it; what the form does not
// hold (a fraction, null, deeper nesting, an escape of half a surrogate pair)
// ends the scan, rather than being read in a second way here.
#include "exchange/json_form.h"

#include <simdjson.h>

#include <bit>
#include <cstring>
#include <functional>
#include <limits>

#include "console/utf8.h"

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighs = 0x8080808080808080;

// Eight bytes of the text, the first in the lowest.
std::uint64_t eightBytes(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// The high bit of each byte of word below n (at most 0x80). The lowest one
// set is exact; those above it may be set by its borrow.
constexpr std::uint64_t bytesBelow(std::uint64_t word, std::uint8_t n) {
  return (word - kOnes * n) & ~word & kHighs;
}

constexpr std::uint64_t bytesEqual(std::uint64_t word, char c) {
  return bytesBelow(word ^ (kOnes * static_cast<std::uint8_t>(c)), 1);
}

// What ends a string's bytes: its closing quote, and what the form does not
// take in one, an escape or a control byte (which JSON does not take).
constexpr bool endsString(char c) {
  return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// simdjson reads a whole number of this many digits as a 64-bit integer, whose
// digits are then the same as the text's.
constexpr std::size_t kMostDigits = 18;

}  // namespace

JsonFormText::JsonFormText(std::string_view text, TextStore& texts)
    : at_(text.data()), end_(text.data() + text.size()), texts_(texts) {}

// The white space skips are inline at every call, as all that next() calls;
// each tries first what the dump writes at its place.

// Where the dump writes none.
[[gnu::always_inline]] inline void JsonFormText::skipSpace() {
  if (at_ != end_ && static_cast<unsigned char>(*at_) <= ' ') skipAnySpace();
}

// Where the dump breaks the line and indents: after an opening bracket or
// brace and after a comma. Up to seven spaces are passed at once.
[[gnu::always_inline]] inline void JsonFormText::skipLineBreak() {
  constexpr std::uint64_t kBreakAndIndent = (kOnes * ' ' & ~std::uint64_t{0xFF}) | '\n';
  if (end_ - at_ >= 8) {
    const std::uint64_t others = eightBytes(at_) ^ kBreakAndIndent;
    at_ += others != 0 ? std::countr_zero(others) / 8 : 8;
  }
  skipSpace();
}

// After a value, where the dump writes a comma, breaks the line and
// indents: true when that is passed, up to six spaces at once.
[[gnu::always_inline]] inline bool JsonFormText::passNextLine() {
  constexpr std::uint64_t kCommaBreakAndIndent =
      (kOnes * ' ' & ~std::uint64_t{0xFFFF}) | std::uint64_t{'\n'} << 8 | ',';
  if (end_ - at_ < 8) return false;
  const std::uint64_t others = eightBytes(at_) ^ kCommaBreakAndIndent;
  const int same = others != 0 ? std::countr_zero(others) / 8 : 8;
  if (same < 2) return false;
  at_ += same;
  skipSpace();
  return true;
}

// After a value: the comma, or the line break before the closing bracket
// or brace.
[[gnu::always_inline]] inline void JsonFormText::skipAfterValue() {
  if (here() != ',') skipLineBreak();
}

void JsonFormText::skipAnySpace() {
  while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
}

[[gnu::flatten]] JsonFormText::Next JsonFormText::next() {
  switch (state_) {
    case State::Before: {
      const auto size = static_cast<std::size_t>(end_ - at_);
      // Past this simdjson takes no text; the tape's sizes are as wide.
      if (size >= std::numeric_limits<std::uint32_t>::max() || !simdjson::validate_utf8(at_, size))
        return Next::OutOfForm;
      skipSpace();
      if (here() != '[') return Next::OutOfForm;
      ++at_;
      skipLineBreak();
      if (here() == ']') {
        ++at_;
        state_ = State::After;
        return next();
      }
      state_ = State::InArray;
      break;
    }
    case State::InArray:
      break;
    case State::After:
      skipSpace();
      return at_ == end_ ? Next::End : Next::OutOfForm;
  }
  if (here() != '{') return Next::OutOfForm;
  tape_.clear();
  if (!scanRecord()) return Next::OutOfForm;
  if (passComma()) return Next::Record;
  if (here() != ']') return Next::OutOfForm;
  ++at_;
  state_ = State::After;
  return Next::Record;
}

// At a record's opening brace. Records give the same keys in the same
// order, laid out alike: where the bytes from the end of a value (or the
// brace) to the next value are those a record before had at the same
// place, they are passed at once, and hold the same key.
bool JsonFormText::scanRecord() {
  tape_.push_back({at_, 0, JsonType::Object});
  ++at_;
  std::uint32_t count = 0;
  for (;; ++count) {
    const char* const from = at_;
    if (isAtLead(count)) {
      const Lead& lead = leads_[count];
      tape_.push_back({from + lead.keyOffset, lead.keySize, JsonType::Text});
      at_ = from + lead.size;
      skipSpace();
    } else {
      if (!(count == 0 ? passFirstLineBreak('}') : passComma())) break;
      const std::size_t key = tape_.size();
      if (!scanKey()) return false;
      keepLead(count, from, tape_[key]);
    }
    if (!scanValue()) return false;
  }
  if (here() != '}') return false;
  ++at_;
  tape_.front().size = count;
  return true;
}

// Whether the bytes from here on are those of the lead of the record's
// member count, eight at a time: a lead is a line's indent and key.
bool JsonFormText::isAtLead(std::uint32_t count) const {
  if (count >= leads_.size()) return false;
  const Lead& lead = leads_[count];
  const std::size_t size = lead.size;
  if (size == 0 || static_cast<std::size_t>(end_ - at_) < size) return false;
  if (size < 8) return std::memcmp(at_, lead.at, size) == 0;
  for (std::size_t k = 0; k + 8 < size; k += 8)
    if (eightBytes(at_ + k) != eightBytes(lead.at + k)) return false;
  return eightBytes(at_ + size - 8) == eightBytes(lead.at + size - 8);
}

// The lead of the record's member count, from on.
void JsonFormText::keepLead(std::uint32_t count, const char* from, const FormToken& key) {
  if (leads_.size() <= count) leads_.resize(count + 1);
  Lead& lead = leads_[count];
  // Not a key with escapes, whose unescaped bytes lie elsewhere.
  const std::less<const char*> before;
  const bool inText = before(from, key.at) && before(key.at, at_);
  lead = inText ? Lead{from, static_cast<std::uint32_t>(at_ - from),
                       static_cast<std::uint32_t>(key.at - from), key.size}
                : Lead{};
}

// After an opening brace or bracket: true unless the next byte closes it.
bool JsonFormText::passFirstLineBreak(char close) {
  skipLineBreak();
  return here() != close;
}

// After a value: true when a comma and the space after it are passed; false
// at anything else, which should close the object or array.
bool JsonFormText::passComma() {
  if (passNextLine()) return true;
  skipAfterValue();
  if (here() != ',') return false;
  ++at_;
  skipLineBreak();
  return true;
}

// At an opening brace or bracket in a record: an object's members, an
// array's items, scalars all.
template <JsonType kType>
bool JsonFormText::scanHeld() {
  constexpr bool kObject = kType == JsonType::Object;
  constexpr char kClose = kObject ? '}' : ']';
  const std::size_t opened = tape_.size();
  tape_.push_back({at_, 0, kType});
  ++at_;
  std::uint32_t count = 0;
  if (passFirstLineBreak(kClose)) {
    do {
      if (!((!kObject || scanKey()) && scanScalar())) return false;
      ++count;
    } while (passComma());
  }
  if (here() != kClose) return false;
  ++at_;
  tape_[opened].size = count;
  return true;
}

// A key and the colon after it, up to its value.
bool JsonFormText::scanKey() {
  if (here() != '"' || !scanString()) return false;
  // The dump's colon and space, at once.
  if (end_ - at_ >= 3 && at_[0] == ':' && at_[1] == ' ' &&
      static_cast<unsigned char>(at_[2]) > ' ') {
    at_ += 2;
    return true;
  }
  skipSpace();
  if (here() != ':') return false;
  ++at_;
  skipSpace();
  return true;
}

// A value of a record.
bool JsonFormText::scanValue() {
  switch (here()) {
    case '[':
      return scanHeld<JsonType::Array>();
    case '{':
      return scanHeld<JsonType::Object>();
    default:
      return scanScalar();
  }
}

bool JsonFormText::scanScalar() {
  switch (here()) {
    case '"':
      return scanString();
    case 't':
      return scanWord("true", JsonType::Boolean);
    case 'f':
      return scanWord("false", JsonType::Boolean);
    default:
      return scanNumber();
  }
}

// At the opening quote.
bool JsonFormText::scanString() {
  const char* const start = at_ + 1;
  const char* const stop = stringStop(start);
  if (stop == end_) return false;
  if (*stop == '\\') return scanEscapedString(start, stop);
  if (*stop != '"') return false;
  tape_.push_back({start, static_cast<std::uint32_t>(stop - start), JsonType::Text});
  at_ = stop + 1;
  return true;
}

// The first byte from on that ends a string's plain bytes, or the text's end.
// Eight bytes are looked at at once for the bytes below the quote's and for
// a backslash: a space or an exclamation mark among them, rare in a string,
// is passed after a second look.
const char* JsonFormText::stringStop(const char* from) const {
  while (end_ - from >= 8) {
    const std::uint64_t word = eightBytes(from);
    const std::uint64_t stops = bytesBelow(word, '"' + 1) | bytesEqual(word, '\\');
    if (stops == 0) {
      from += 8;
      continue;
    }
    from += std::countr_zero(stops) / 8;
    if (endsString(*from)) return from;
    ++from;
  }
  while (from != end_ && !endsString(*from)) ++from;
  return from;
}

// From the string's first backslash, at stop, on: its bytes unescaped as
// simdjson unescapes them.
bool JsonFormText::scanEscapedString(const char* start, const char* stop) {
  unescaped_.assign(start, stop);
  for (;;) {
    if (end_ - stop < 2) return false;
    const char escaped = stop[1];
    stop += 2;
    switch (escaped) {
      case '"':
      case '\\':
      case '/':
        unescaped_ += escaped;
        break;
      case 'b':
        unescaped_ += '\b';
        break;
      case 'f':
        unescaped_ += '\f';
        break;
      case 'n':
        unescaped_ += '\n';
        break;
      case 'r':
        unescaped_ += '\r';
        break;
      case 't':
        unescaped_ += '\t';
        break;
      case 'u':
        if (!addCodePoint(stop)) return false;
        stop += 4;
        break;
      default:
        return false;
    }
    const char* const plain = stop;
    stop = stringStop(plain);
    if (stop == end_) return false;
    unescaped_.append(plain, stop);
    if (*stop == '"') break;
    if (*stop != '\\') return false;
  }
  const std::string_view text = texts_.keep({unescaped_});
  tape_.push_back({text.data(), static_cast<std::uint32_t>(text.size()), JsonType::Text});
  at_ = stop + 1;
  return true;
}

// The character of \uXXXX in UTF-8. Half of a surrogate pair is left to
// simdjson, which tells a lone one as a flaw.
bool JsonFormText::addCodePoint(const char* digits) {
  if (end_ - digits < 4) return false;
  std::uint32_t point = 0;
  for (int k = 0; k < 4; ++k) {
    const char c = digits[k];
    const int digit = isDigit(c)             ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return false;
    point = point * 16 + static_cast<std::uint32_t>(digit);
  }
  if (point >= 0xD800 && point <= 0xDFFF) return false;
  unescaped_ += utf8Of(point);
  return true;
}

// -?(0|[1-9][0-9]*), as simdjson gives it back: no -0, no more digits than
// its 64-bit integers hold.
bool JsonFormText::scanNumber() {
  const char* const start = at_;
  const char* digits = start;
  if (digits != end_ && *digits == '-') ++digits;
  const char* stop = digits;
  while (stop != end_ && isDigit(*stop)) ++stop;
  const auto count = static_cast<std::size_t>(stop - digits);
  if (count == 0 || count > kMostDigits || (*digits == '0' && (count > 1 || digits != start)))
    return false;
  tape_.push_back({start, static_cast<std::uint32_t>(stop - start), JsonType::Integer});
  at_ = stop;
  return true;
}

bool JsonFormText::scanWord(std::string_view word, JsonType type) {
  if (static_cast<std::size_t>(end_ - at_) < word.size() ||
      std::memcmp(at_, word.data(), word.size()) != 0)
    return false;
  tape_.push_back({at_, static_cast<std::uint32_t>(word.size()), type});
  at_ += word.size();
  return true;
}
