// What an import file or --set gives for the records: per record its place
// and the values named, each as the text that a CSV cell holds, read from
// CSV, JSON or the command line.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/text_store.h"

// The quick look's terms for a key slot (quick_edit.h).
struct QuickSlot;

// Where a value was given: its row's place (FILE:LINE, FILE:$[3] or
// --set=12.war=5), which all the row's values share, and the part after it
// (.war, .skills[2], .opaque.A0; empty in CSV and --set), made once per JSON
// key. Only a message joins the two.
struct ValuePlace {
  std::string_view row;
  std::string_view after;
  std::string text() const { return std::string(row).append(after); }
};

// What a value is given under. It is made once for each CSV column, each
// JSON key (and each slot of its list) and each --set, and shared by the
// values of every row: the import of a save slot holds some 18,000 values,
// and each one's own copy of it would be most of the memory the import
// takes. Its texts are views into the read's own store or the field table.
struct ValueName {
  // A field's key or its other key (sex, skills, formations, nameKanjiBytes),
  // or side, number, empty.
  std::string_view key;
  std::string_view shownKey;  // as the input names it: skill3 in CSV, skills in JSON
  std::string_view after;     // the place's part after the row's; empty in CSV and --set
  int slot;                   // skills and skillCodes: 0 to 5; else 0
  int number;                 // the slot's place among every key's slots (firstSlotNumber)
  // How the quick look compares a value of the slot with the record's own,
  // set by keepName from number; none leaves every row with the value to
  // editRecord.
  const QuickSlot* quick = nullptr;
};

// The text is a view into the text that was read (which must outlive it)
// or into the read's own store; row and name point into the read.
struct GivenValue {
  std::string_view text;
  const std::string_view* row;  // the row's place
  const ValueName* name;

  std::string_view key() const { return name->key; }
  std::string_view shownKey() const { return name->shownKey; }
  int slot() const { return name->slot; }
  int number() const { return name->number; }
  ValuePlace place() const { return {*row, name->after}; }
};

struct RowEdit {
  std::string_view place;              // FILE:LINE, FILE:$[3] or --set=12.war=5
  std::span<const GivenValue> values;  // in the read's keeping (keepValues)
};

struct EditsRead {
  std::vector<RowEdit> rows;
  std::vector<std::string> problems;  // whole lines, place first
  // What the views of rows point into besides the input: texts kept, and
  // the parsed document of a JSON file, whose strings the values name.
  TextStore texts;
  std::shared_ptr<const void> document;
  // What the values' names and rows' places are kept in: neither moves.
  std::deque<ValueName> names;
  std::deque<std::string_view> rowPlaces;

  const ValueName* keepName(const ValueName& name);
  const std::string_view* keepRowPlace(std::string_view place) {
    return &rowPlaces.emplace_back(place);
  }
  // A row's values, kept together in blocks that never move: one block for
  // many rows, where a vector of its own for each row would cost an
  // allocation and a free for each of a slot's 380.
  std::span<const GivenValue> keepValues(std::span<const GivenValue> values);

 private:
  struct FreeValueBlock {
    void operator()(GivenValue* block) const;
  };
  std::vector<std::unique_ptr<GivenValue, FreeValueBlock>> valueBlocks_;
  std::size_t blockUsed_ = 0;
  std::size_t blockSize_ = 0;
};

// The rows of a CSV file as --dump=csv writes it, with or without --bom;
// the header names the columns, in any order and as many as wanted.
EditsRead readCsvEdits(std::string_view text, const std::string& fileName);
// The values are views into the text: a text that ends with the call is refused.
EditsRead readCsvEdits(std::string&& text, const std::string& fileName) = delete;
// The room past a text's end that the JSON reader reads (what it holds does
// not matter): a text with as much allocated after it is parsed where it
// lies, any other is copied first.
inline constexpr std::size_t kJsonTextRoom = 64;
// The objects of a JSON array as --dump=json writes it; roomAfter is
// kJsonTextRoom or 0.
EditsRead readJsonEdits(std::string_view text, const std::string& fileName,
                        std::size_t roomAfter = 0);
EditsRead readJsonEdits(std::string&& text, const std::string& fileName,
                        std::size_t roomAfter = 0) = delete;

// --set values (after "--set="): [SIDE:]N.FIELD=VALUE, one row each.
bool isSetValue(std::string_view value);
EditsRead readSetEdits(const std::vector<std::string>& values);

// The 1-based line of text on which the byte at offset stands (the last
// line for an offset past the end).
int lineOf(std::string_view text, std::size_t offset);

// "PLACE: field LABEL (KEY): MESSAGE", the label as the field table has it
// (none for the opaque bytes and the row's own keys).
std::string fieldProblem(const ValuePlace& place, std::string_view key, std::string_view shownKey,
                         const std::string& message);
