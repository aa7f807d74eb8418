// One record's values applied to it, every value checked: a number in the
// range the editor accepts unless the record in use holds it already, a name, hex,
// the words and codes that give one field, the face and its bank.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/fields.h"
#include "data/record.h"
#include "exchange/edits.h"

// Every key that a value can be given under has its slots numbered: the
// number of a key's slot 0, -1 for a key that gives no value.
int firstSlotNumber(std::string_view key);

// The values given for one record; of the same key and slot the last counts.
class Given {
 public:
  Given();
  void clear();
  void add(const GivenValue& value);
  // The field's value in its own terms, and in its other key's.
  const GivenValue* find(const RecordField& field, int slot = 0) const;
  const GivenValue* findOther(const RecordField& field, int slot = 0) const;

 private:
  std::vector<const GivenValue*> values_;
  // The number of each field's slot 0 under its key and its other key, by
  // the field's place: the editor asks for every field of every record.
  const int* ofKey_;
  const int* ofOtherKey_;
};

// A row's own keys, found without a Given: every row is asked for them
// before its record is known. Of a key given twice the last counts.
struct RowKeys {
  const GivenValue* side = nullptr;
  const GivenValue* number = nullptr;
  const GivenValue* empty = nullptr;
};
RowKeys rowKeysOf(const RowEdit& row);
// The keys with those among the values added.
void addRowKeys(RowKeys& keys, std::span<const GivenValue> values);
// The value noted among keys when it is one of the row's keys, which are
// numbered first (firstSlotNumber) in RowKeys' order; false for any other.
inline bool noteRowKey(RowKeys& keys, const GivenValue& value) {
  switch (value.number()) {
    case 0:
      keys.side = &value;
      return true;
    case 1:
      keys.number = &value;
      return true;
    case 2:
      keys.empty = &value;
      return true;
    default:
      return false;
  }
}

// A parent face that changed, or that of a record put in use: once every
// record is in place it must be the face of a record in use, or 255,255.
struct ParentCheck {
  int row;
  std::string_view place;  // the row's
  int side;
  std::uint8_t faceNo;
  std::uint8_t faceBank;
  const GivenValue* at;   // nullptr when the row gives neither number nor bank
  std::string_view hint;  // added to the message
};

// Where the checks go, each problem with the input row it comes from, so
// that they can be told in input order; a trial application keeps its own.
struct Sink {
  int row = 0;
  std::string_view place;  // the row's, for a value that it does not give
  int side = 0;
  std::vector<std::pair<int, std::string>> problems;
  std::vector<ParentCheck> parents;
  void problem(const std::string& line) { problems.emplace_back(row, line); }
  void problem(const GivenValue& value, const std::string& message);
  // At the value when it is given, else at the row's place under the key.
  void problem(const GivenValue* value, std::string_view key, const std::string& message);
};

// An optional sign and decimal digits; values too large for any field are
// kept far from overflowing. Inline: the import reads some 18,000 of them.
inline std::optional<long long> wholeNumber(std::string_view text) {
  constexpr long long kHuge = 1'000'000'000'000LL;
  const char* at = text.data();
  const char* const end = at + text.size();
  const bool negative = at != end && *at == '-';
  if (at != end && (*at == '-' || *at == '+')) ++at;
  if (at == end) return std::nullopt;
  long long value = 0;
  for (; at != end; ++at) {
    const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
    if (digit > 9) return std::nullopt;
    value = std::min(kHuge, value * 10 + digit);
  }
  return negative ? -value : value;
}

// old with the given values applied. Its problems go to sink, and so does its
// parent face when that changed, under sink's row and side. A record put in
// use (old is an empty entry) is held to every range, in the values old
// holds and in those the row gives alike, once the row gives it a name.
CharacterRecord editRecord(const CharacterRecord& old, const Given& given, Sink& sink,
                           bool putInUse);
