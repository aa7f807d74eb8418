// Writing and reading CSV fields.
#include "exchange/csv.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The bytes at which a field that is not quoted may end or go wrong.
constexpr std::array<bool, 256> kPlainStops = [] {
  std::array<bool, 256> stops{};
  for (const char c : {',', '\n', '\r', '"'}) stops[static_cast<unsigned char>(c)] = true;
  return stops;
}();

#if defined(__SSE2__)
constexpr std::ptrdiff_t kBlockSize = 64;

// A bit for each of those bytes among the 16 from at on (the lowest for the
// first).
unsigned plainStops16(const char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')),
                                                  _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))),
                                     _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                                                  _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
  return static_cast<unsigned>(_mm_movemask_epi8(stops));
}

// The same for the 64 bytes from at on.
std::uint64_t plainStops(const char* at) {
  std::uint64_t stops = 0;
  for (std::ptrdiff_t part = 0; part < 4; ++part)
    stops |= std::uint64_t{plainStops16(at + 16 * part)} << (16 * part);
  return stops;
}
#endif

// Finds where the fields of a row that are not quoted end. Most cells are
// short: the 64 bytes tested at once (SSE2, which every x86-64 has; byte by
// byte elsewhere and in the last bytes of the text) hold the ends of many,
// which the next ones take from the same bits.
class PlainEnds {
 public:
  PlainEnds(const char* at, const char* end) : end_(end), block_(at), tested_(at) {}

  // The comma, line end or quote after the field from at on, or the end; a
  // CR that ends no line is the field's own.
  const char* of(const char* at) {
    at = stopFrom(at);
    while (at != end_ && *at == '\r' && (at + 1 == end_ || at[1] != '\n')) at = stopFrom(at + 1);
    return at;
  }

 private:
  // The first byte from at on at which such a field may end or go wrong.
  const char* stopFrom(const char* at) {
#if defined(__SSE2__)
    for (;;) {
      // The fields go forward: at is never before block_.
      if (at < tested_) {
        if (const std::uint64_t later = stops_ >> (at - block_); later != 0)
          return at + __builtin_ctzll(later);
        at = tested_;
      } else if (end_ - at >= kBlockSize) {
        block_ = at;
        tested_ = at + kBlockSize;
        stops_ = plainStops(at);
      } else {
        break;
      }
    }
#endif
    while (at != end_ && !kPlainStops[static_cast<unsigned char>(*at)]) ++at;
    return at;
  }

  const char* end_;
  // The bytes last tested, from block_ to tested_ (none at first), a bit
  // for each stop among them.
  const char* block_;
  const char* tested_;
  std::uint64_t stops_ = 0;
};

}  // namespace

CsvReader::CsvReader(std::string_view text, TextStore& store)
    : at_(text.data()), end_(text.data() + text.size()), store_(store) {
  if (text.starts_with(kByteOrderMark)) at_ += kByteOrderMark.size();
}

bool CsvReader::next(CsvViewRow& row) {
  row.fields.clear();
  if (!problem_.empty()) return false;
  while (at_ != end_ && atLineEnd()) passLineEnd();  // empty lines
  if (at_ == end_) return false;
  row.line = line_;
  // Through locals: the reader's own pointers are not read again after each
  // field stored.
  const char* const end = end_;
  const char* at = at_;
  PlainEnds plainEnds(at, end);
  for (;;) {
    if (*at == '"') {
      at_ = at;
      std::string_view field;
      if (!readQuoted(field)) return false;
      row.fields.push_back(field);
      at = at_;
    } else {
      const char* const start = at;
      at = plainEnds.of(start);
      if (at != end && *at == '"') {
        at_ = at;
        fail("a quote inside a field that does not begin with one", line_);
        return false;
      }
      row.fields.emplace_back(start, static_cast<std::size_t>(at - start));
    }
    if (at == end || *at != ',') break;
    ++at;
    // A comma at the very end leaves one more, empty field.
    if (at == end) {
      row.fields.emplace_back();
      break;
    }
  }
  at_ = at;
  if (at_ != end_) passLineEnd();
  return true;
}

bool CsvReader::atLineEnd() const {
  return *at_ == '\n' || (*at_ == '\r' && at_ + 1 != end_ && at_[1] == '\n');
}

void CsvReader::passLineEnd() {
  at_ += *at_ == '\r' ? 2 : 1;
  ++line_;
}

void CsvReader::fail(const char* problem, int line) {
  problem_ = problem;
  problemLine_ = line;
}

bool CsvReader::readQuoted(std::string_view& field) {
  const int opened = line_;
  ++at_;
  std::string unquoted;  // only for a field with doubled quotes
  bool doubled = false;
  for (;;) {
    const std::string_view rest(at_, static_cast<std::size_t>(end_ - at_));
    const std::size_t quote = rest.find('"');
    if (quote == std::string_view::npos) {
      fail("a quoted field that is never closed", opened);
      return false;
    }
    const std::string_view part = rest.substr(0, quote);
    line_ += static_cast<int>(std::count(part.begin(), part.end(), '\n'));
    at_ += quote + 1;
    const bool again = at_ != end_ && *at_ == '"';
    if (!again && !doubled) {
      field = part;
      break;
    }
    doubled = true;
    unquoted.append(part);
    if (!again) {
      field = store_.keep({unquoted});
      break;
    }
    unquoted += '"';
    ++at_;
  }
  if (at_ != end_ && *at_ != ',' && !atLineEnd()) {
    fail("text after the closing quote of a field", line_);
    return false;
  }
  return true;
}

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

CsvViews readCsvViews(std::string_view text, TextStore& store) {
  CsvReader reader(text, store);
  CsvViews views;
  CsvViewRow row;
  while (reader.next(row)) views.rows.push_back(row);
  views.problem = reader.problem();
  views.problemLine = reader.problemLine();
  return views;
}
