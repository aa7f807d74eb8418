// Writing and reading CSV fields.
#include "exchange/csv.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "exchange/csv_rows.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

#if defined(__SSE2__)
// The stops among 16 bytes, as the low 16 bits of each.
struct Stops16 {
  unsigned commas;
  unsigned others;
};

// Those from at on.
Stops16 stops16(const char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i commas = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(','));
  const __m128i others = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                                                   _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
  return {static_cast<unsigned>(_mm_movemask_epi8(commas)),
          static_cast<unsigned>(_mm_movemask_epi8(others))};
}
#endif

}  // namespace

CsvBlockStops csvStopsByByte(const char* at, const char* end) {
  CsvBlockStops stops{0, 0};
  const std::ptrdiff_t count = std::min(end - at, kCsvBlockSize);
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    const char c = at[i];
    stops.commas |= static_cast<std::uint64_t>(c == ',') << i;
    stops.others |= static_cast<std::uint64_t>(c == '"' || c == '\r' || c == '\n') << i;
  }
  return stops;
}

#if defined(__SSE2__)
CsvBlockStops csvStopsBySse2(const char* at, const char* end) {
  if (end - at < kCsvBlockSize) return csvStopsByByte(at, end);
  CsvBlockStops stops{0, 0};
  for (std::ptrdiff_t part = 0; part < 4; ++part) {
    const Stops16 some = stops16(at + 16 * part);
    stops.commas |= std::uint64_t{some.commas} << (16 * part);
    stops.others |= std::uint64_t{some.others} << (16 * part);
  }
  return stops;
}
#endif

#if defined(__x86_64__)
[[gnu::target("avx2")]] CsvBlockStops csvStopsByAvx2(const char* at, const char* end) {
  if (end - at < kCsvBlockSize) return csvStopsByByte(at, end);
  CsvBlockStops stops{0, 0};
  for (std::ptrdiff_t part = 0; part < 2; ++part) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32 * part));
    const __m256i commas = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(','));
    const __m256i others =
        _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('"')),
                        _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\r')),
                                        _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n'))));
    stops.commas |= std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(commas))}
                    << (32 * part);
    stops.others |= std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(others))}
                    << (32 * part);
  }
  return stops;
}
#endif

CsvBlockStops (*const CsvReader::stopsFrom)(const char* at, const char* end) = [] {
#if defined(__x86_64__)
  // Before main, where the machine's features may not be known yet.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return &csvStopsByAvx2;
#endif
#if defined(__SSE2__)
  return &csvStopsBySse2;
#else
  return &csvStopsByByte;
#endif
}();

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
  // A field for each comma of block that commas has a bit for, the first
  // from start on; where the next field starts.
  const char* addRun(const char* block, std::uint64_t commas, const char* start) {
    for (; commas != 0; commas &= commas - 1) {
      const char* const comma = block + __builtin_ctzll(commas);
      add(start, comma);
      start = comma + 1;
    }
    return start;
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

CsvReader::CsvReader(std::string_view text, TextStore& store)
    : at_(text.data()), end_(text.data() + text.size()), store_(store) {
  if (text.starts_with(kByteOrderMark)) at_ += kByteOrderMark.size();
  block_ = at_;
  const CsvBlockStops stops = stopsFrom(at_, end_);
  commas_ = stops.commas;
  others_ = stops.others;
}

bool CsvReader::next(CsvViewRow& row) {
  FieldRoom fields(row.fields);
  const bool read = nextInto(fields, row.line);
  fields.close();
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
  // Other text passes unchanged, while a"b becomes "a""b".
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
