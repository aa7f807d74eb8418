// One record's values applied to it, every value checked: a number in the
// range the editor accepts unless the record holds it already, a name, hex,
// the words and codes that give one field, the face and its bank.
#pragma once

#include <optional>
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
  void add(const GivenValue& value);
  // A row's own keys: side, number, empty.
  const GivenValue* find(std::string_view key) const;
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

// A parent face that changed: once every record is in place it must be the
// face of a record in use, or 255,255.
struct ParentCheck {
  int row;
  int side;
  std::uint8_t faceNo;
  std::uint8_t faceBank;
  const GivenValue* at;
};

// Where the checks go, each problem with the input row it comes from, so
// that they can be told in input order; a trial application keeps its own.
struct Sink {
  int row = 0;
  int side = 0;
  std::vector<std::pair<int, std::string>> problems;
  std::vector<ParentCheck> parents;
  void problem(const std::string& line) { problems.emplace_back(row, line); }
  void problem(const GivenValue& value, const std::string& message);
};

// An optional sign and decimal digits; values too large for any field are
// kept far from overflowing.
std::optional<long long> wholeNumber(std::string_view text);

// old with the given values applied. Its problems go to sink, and so does its
// parent face when that changed, under sink's row and side.
CharacterRecord editRecord(const CharacterRecord& old, const Given& given, Sink& sink);
