// Writing and reading CSV fields.
#include "exchange/csv.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

constexpr std::ptrdiff_t kBlockSize = 64;

// The bits of a block of up to 64 bytes (the lowest for the first): its
// commas, and the other bytes at which a field may end or go wrong (quotes,
// CRs and LFs).
struct BlockStops {
  std::uint64_t commas;
  std::uint64_t others;
};

#if defined(__SSE2__)
// The stops among the 16 bytes from at on, as the low 16 bits of each.
BlockStops stops16(const char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i commas = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(','));
  const __m128i others = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                                                   _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
  return {static_cast<unsigned>(_mm_movemask_epi8(commas)),
          static_cast<unsigned>(_mm_movemask_epi8(others))};
}
#endif

// The stops of the bytes from at on, up to 64 of them: SSE2 (which every
// x86-64 has) while as many are left, else byte by byte.
[[gnu::noinline]] BlockStops stopsFrom(const char* at, const char* end) {
  BlockStops stops{0, 0};
#if defined(__SSE2__)
  if (end - at >= kBlockSize) {
    for (std::ptrdiff_t part = 0; part < 4; ++part) {
      const BlockStops some = stops16(at + 16 * part);
      stops.commas |= some.commas << (16 * part);
      stops.others |= some.others << (16 * part);
    }
    return stops;
  }
#endif
  const std::ptrdiff_t count = std::min(end - at, kBlockSize);
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    const char c = at[i];
    stops.commas |= static_cast<std::uint64_t>(c == ',') << i;
    stops.others |= static_cast<std::uint64_t>(c == '"' || c == '\r' || c == '\n') << i;
  }
  return stops;
}

}  // namespace

// A row's fields, written one after the other into the room of its vector,
// which is as long as its capacity while they are written: the vector grows
// only for a row with more fields than any before it, and by little, so that
// the room past a row's fields that each next row clears stays small.
class CsvReader::FieldRoom {
 public:
  explicit FieldRoom(std::vector<std::string_view>& fields) : fields_(fields) {
    fields.resize(std::max(fields.capacity(), kFirstRoom));
    at_ = fields.data();
    end_ = at_ + fields.size();
  }
  void add(std::string_view field) {
    if (at_ == end_) [[unlikely]]
      grow();
    *at_++ = field;
  }
  void add(const char* start, const char* end) {
    if (at_ == end_) [[unlikely]]
      grow();
    *at_++ = {start, static_cast<std::size_t>(end - start)};
  }
  // The vector holds the fields written and no more.
  void close() { fields_.resize(static_cast<std::size_t>(at_ - fields_.data())); }

 private:
  static constexpr std::size_t kFirstRoom = 8;

  struct Room {
    std::string_view* at;
    std::string_view* end;
  };
  void grow() {
    const Room room = grown(fields_);
    at_ = room.at;
    end_ = room.end;
  }
  // More room, the fields in it kept. Of the vector alone, so that the
  // room's ends stay in registers.
  [[gnu::noinline]] static Room grown(std::vector<std::string_view>& fields) {
    const std::size_t count = fields.size();
    fields.reserve(count + count / 8 + kFirstRoom);
    fields.resize(fields.capacity());
    return {fields.data() + count, fields.data() + fields.size()};
  }

  std::vector<std::string_view>& fields_;
  std::string_view* at_;
  std::string_view* end_;
};

// The stops of the text in the order the rows meet them. Most cells are
// short: the 64 bytes tested at once hold the ends of many, each taken from
// the same bits. A copy of the reader's own for the reading of a row, so
// that its bits stay out of memory while the fields are stored.
class CsvReader::StopBits {
 public:
  StopBits(const char* block, std::uint64_t commas, std::uint64_t others)
      : block_(block), stops_{commas, others} {}
  const char* block() const { return block_; }
  std::uint64_t commas() const { return stops_.commas; }
  std::uint64_t others() const { return stops_.others; }

  // The first stop not passed yet, or end.
  const char* next(const char* end) {
    while ((stops_.commas | stops_.others) == 0) {
      if (!nextBlock(end)) return end;
    }
    return block_ + __builtin_ctzll(stops_.commas | stops_.others);
  }
  // Passes the stop that next gave.
  void pass() {
    const std::uint64_t all = stops_.commas | stops_.others;
    const std::uint64_t rest = ~(all & -all);
    stops_.commas &= rest;
    stops_.others &= rest;
  }
  // Adds a field for each comma up to the first other stop (the common case:
  // a row's cells one after the other), start then after the last comma;
  // that stop, or end.
  const char* addCommaFields(FieldRoom& fields, const char*& start, const char* end) {
    for (;;) {
      // The bits up to the first other stop; all of them when there is none.
      const std::uint64_t upTo = stops_.others ^ (stops_.others - 1);
      for (std::uint64_t commas = stops_.commas & upTo; commas != 0; commas &= commas - 1) {
        const char* const comma = block_ + __builtin_ctzll(commas);
        fields.add(start, comma);
        start = comma + 1;
      }
      stops_.commas &= ~upTo;
      if (stops_.others != 0) return block_ + __builtin_ctzll(stops_.others);
      if (!nextBlock(end)) return end;
    }
  }
  // Passes every stop before at, which is not before the first not passed.
  void passTo(const char* at, const char* end) {
    if (at - block_ < kBlockSize) {
      const std::uint64_t rest = ~std::uint64_t{0} << (at - block_);
      stops_.commas &= rest;
      stops_.others &= rest;
    } else {
      block_ = at;
      stops_ = stopsFrom(at, end);
    }
  }

 private:
  // False when the bytes tested reach the end.
  bool nextBlock(const char* end) {
    if (end - block_ <= kBlockSize) return false;
    block_ += kBlockSize;
    stops_ = stopsFrom(block_, end);
    return true;
  }

  const char* block_;
  BlockStops stops_;
};

CsvReader::CsvReader(std::string_view text, TextStore& store)
    : at_(text.data()), end_(text.data() + text.size()), store_(store) {
  if (text.starts_with(kByteOrderMark)) at_ += kByteOrderMark.size();
  block_ = at_;
  const BlockStops stops = stopsFrom(at_, end_);
  commas_ = stops.commas;
  others_ = stops.others;
}

const char* CsvReader::passEmptyLines(StopBits& stops) {
  const char* const end = end_;
  const char* start = at_;
  for (const char* first = stops.next(end); first == start && start != end;
       first = stops.next(end)) {
    if (*first == '\n') {
      stops.pass();
      ++start;
    } else if (*first == '\r' && first + 1 != end && first[1] == '\n') {
      stops.pass();
      stops.next(end);
      stops.pass();
      start += 2;
    } else {
      break;
    }
    ++line_;
  }
  return start;
}

CsvReader::After CsvReader::addQuoted(StopBits& stops, FieldRoom& fields, const char*& start) {
  std::string_view field;
  if (!readQuoted(field)) return After::Flaw;
  fields.add(field);
  // At the end, a comma or a line end.
  const char* const after = at_;
  if (after == end_) {
    start = after;
    return After::RowEnd;
  }
  if (*after == ',') {
    start = after + 1;
    stops.passTo(start, end_);
    return After::NextField;
  }
  start = after + (*after == '\r' ? 2 : 1);
  stops.passTo(start, end_);
  ++line_;
  return After::RowEnd;
}

bool CsvReader::readRow(StopBits& stops, CsvViewRow& row) {
  // Through locals: the reader's own pointers are not read again after each
  // field stored.
  const char* const end = end_;
  const char* start = passEmptyLines(stops);
  at_ = start;
  if (start == end) {
    row.fields.clear();
    return false;
  }
  row.line = line_;
  FieldRoom fields(row.fields);
  for (;;) {
    const char* const stop = stops.addCommaFields(fields, start, end);
    if (stop == end) {
      // A comma at the very end leaves one more, empty field.
      fields.add(start, end);
      start = end;
      break;
    }
    if (*stop == '"') {
      at_ = stop;
      if (stop != start) fail("a quote inside a field that does not begin with one", line_);
      const After after = stop == start ? addQuoted(stops, fields, start) : After::Flaw;
      if (after == After::Flaw) {
        fields.close();
        return false;
      }
      if (after == After::RowEnd) break;
      continue;
    }
    stops.pass();
    const bool crlf = *stop == '\r' && stop + 1 != end && stop[1] == '\n';
    // A CR that ends no line is the field's own.
    if (*stop == '\r' && !crlf) continue;
    fields.add(start, stop);
    start = stop + 1;
    if (crlf) {
      stops.next(end);
      stops.pass();
      ++start;
    }
    ++line_;
    break;
  }
  fields.close();
  at_ = start;
  return true;
}

bool CsvReader::next(CsvViewRow& row) {
  if (!problem_.empty()) {
    row.fields.clear();
    return false;
  }
  StopBits stops(block_, commas_, others_);
  const bool read = readRow(stops, row);
  block_ = stops.block();
  commas_ = stops.commas();
  others_ = stops.others();
  return read;
}

bool CsvReader::atLineEnd() const {
  return *at_ == '\n' || (*at_ == '\r' && at_ + 1 != end_ && at_[1] == '\n');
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
