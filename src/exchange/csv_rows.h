// The reading of a row's fields as they are found, for CsvReader::next and
// for a reader that takes each one straight into values of its own (the
// import's): included where such a reader is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/csv.h"

inline constexpr std::ptrdiff_t kCsvBlockSize = 64;

// The bits of a block of up to 64 bytes (the lowest for the first): its
// commas, and the other bytes at which a field may end or go wrong (quotes,
// CRs and LFs).
struct CsvBlockStops {
  std::uint64_t commas;
  std::uint64_t others;
};

// The ways to find the stops of the bytes from at on, up to 64 of them;
// CsvReader takes the machine's best. Byte by byte; with SSE2, which every
// x86-64 has, while 64 bytes are left; with the AVX2 of most x86-64 of the
// last decade (where __builtin_cpu_supports("avx2")), 32 bytes at a time.
CsvBlockStops csvStopsByByte(const char* at, const char* end);
#if defined(__SSE2__)
CsvBlockStops csvStopsBySse2(const char* at, const char* end);
#endif
#if defined(__x86_64__)
[[gnu::target("avx2")]] CsvBlockStops csvStopsByAvx2(const char* at, const char* end);
#endif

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
  template <class Fields>
  const char* addCommaFields(Fields& fields, const char*& start, const char* end) {
    for (;;) {
      // The bits up to the first other stop; all of them when there is none.
      const std::uint64_t upTo = stops_.others ^ (stops_.others - 1);
      if (const std::uint64_t commas = stops_.commas & upTo; commas != 0)
        start = fields.addRun(block_, commas, start);
      stops_.commas &= ~upTo;
      if (stops_.others != 0) return block_ + __builtin_ctzll(stops_.others);
      if (!nextBlock(end)) return end;
    }
  }
  // Passes every stop before at, which is not before the first not passed.
  void passTo(const char* at, const char* end) {
    if (at - block_ < kCsvBlockSize) {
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
    if (end - block_ <= kCsvBlockSize) return false;
    block_ += kCsvBlockSize;
    stops_ = stopsFrom(block_, end);
    return true;
  }

  const char* block_;
  CsvBlockStops stops_;
};

inline const char* CsvReader::passEmptyLines(StopBits& stops) {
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

template <class Fields>
CsvReader::After CsvReader::addQuoted(StopBits& stops, Fields& fields, const char*& start) {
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

template <class Fields>
bool CsvReader::readRow(StopBits& stops, Fields& fields, int& line) {
  // Through locals: the reader's own pointers are not read again after each
  // field stored.
  const char* const end = end_;
  const char* start = passEmptyLines(stops);
  at_ = start;
  if (start == end) return false;
  line = line_;
  for (;;) {
    const char* const stop = stops.addCommaFields(fields, start, end);
    if (stop == end) {
      // The last field, empty after a comma at the very end.
      fields.add(start, end);
      start = end;
      break;
    }
    if (*stop == '"') {
      at_ = stop;
      if (stop != start) fail("a quote inside a field that does not begin with one", line_);
      const After after = stop == start ? addQuoted(stops, fields, start) : After::Flaw;
      if (after == After::Flaw) return false;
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
  at_ = start;
  return true;
}

template <class Fields>
bool CsvReader::nextInto(Fields& fields, int& line) {
  if (!problem_.empty()) return false;
  StopBits stops(block_, commas_, others_);
  const bool read = readRow(stops, fields, line);
  block_ = stops.block();
  commas_ = stops.commas();
  others_ = stops.others();
  return read;
}
