// Checking and applying the edits.
#include "exchange/apply_edits.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "data/data_state.h"
#include "data/fields.h"
#include "exchange/changes.h"
#include "exchange/keys.h"
#include "exchange/names.h"
#include "exchange/quick_edit.h"
#include "exchange/record_editor.h"

namespace {

// Whether text is the lower-case word in any case, as std::tolower takes it.
bool isWordInAnyCase(std::string_view text, std::string_view word) {
  return text == word ||
         (text.size() == word.size() &&
          std::equal(text.begin(), text.end(), word.begin(), [](char given, char letter) {
            return std::tolower(static_cast<unsigned char>(given)) == letter;
          }));
}

// What a record is given: its row, or the first --set for it, and the
// --sets after that, which win over it. The values are looked up when the
// record is applied, in a Given kept for all records: a Given of its own
// for each of a slot's 380 records would cost more than their checks.
struct Plan {
  int row;  // the input row, rows before sets
  int side;
  int number;
  bool empty;
  const RowEdit* first;  // its place is the record's
  std::vector<const RowEdit*> sets;
  // The quick look at the record, made while first's keys were found:
  // looked when it was made, quick when it took the row.
  bool looked;
  std::optional<CharacterRecord> quick;
};

class Importer {
 public:
  EditOutcome run(const std::vector<RowEdit>& rows, const std::vector<RowEdit>& sets) {
    plans_.reserve(rows.size() + sets.size());
    for (int side = 1; side <= 2; ++side) {
      original_[side].reserve(dataState.recordCount + 1u);
      for (int number = 0; number <= dataState.recordCount; ++number)
        original_[side].push_back(dataState.records[number][side]);
      firstEmpty_[side] = dataState.firstEmpty[side];
      planOfRecord_[side].assign(dataState.recordCount + 1u, -1);
    }
    for (const RowEdit& row : rows) plan(row, false);
    for (const RowEdit& set : sets) plan(set, true);
    for (const Plan& each : plans_) {
      sink_.row = each.row;
      givenFor_ = nullptr;
      apply(each);
    }
    deleteMarked();
    checkParents();
    std::stable_sort(sink_.problems.begin(), sink_.problems.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [row, problem] : sink_.problems) outcome_.problems.push_back(std::move(problem));
    return std::move(outcome_);
  }

 private:
  const CharacterRecord& originalRecord(int side, int number) const {
    return original_[side][static_cast<std::size_t>(number)];
  }

  // The side, number and emptiness of a row, or false after a problem.
  bool identify(const RowEdit& row, const RowKeys& keys, Plan& plan) {
    const bool placed = readPlace(row, keys, true, plan.side, plan.number);
    return identifyEmpty(keys, plan) && placed;
  }

  // The side and number that keys name, each set only when it is one the
  // tables hold; false for any other. With tell, each problem is told; the
  // quick look only asks.
  bool readPlace(const RowEdit& row, const RowKeys& keys, bool tell, int& side, int& number) {
    bool placed = true;
    const auto problem = [&](const GivenValue& value, const std::string& message) {
      placed = false;
      if (tell) sink_.problem(value, message);
    };
    side = 1;
    if (const GivenValue* given = keys.side) {
      const std::optional<long long> value = wholeNumber(given->text);
      if (!value)
        problem(*given, quotedText(given->text) + " is not a whole number");
      else if (*value != 1 && *value != 2)
        problem(*given, std::string(given->text) + " is out of range (1 to 2)");
      else if (*value == 2 && !dataState.hasSecondFile)
        problem(*given, "side 2 is not loaded: no second file was named");
      else
        side = static_cast<int>(*value);
    }
    const GivenValue* given = keys.number;
    if (given == nullptr) {
      if (tell) sink_.problem(std::string(row.place) + ": no record " + std::string(kNumberKey));
      return false;
    }
    const std::optional<long long> value = wholeNumber(given->text);
    if (!value)
      problem(*given, quotedText(given->text) + " is not a whole number");
    else if (*value < 1 || *value > dataState.recordCount)
      problem(*given, std::string(given->text) + " is out of range (1 to " +
                          std::to_string(dataState.recordCount) + ")");
    else
      number = static_cast<int>(*value);
    return placed;
  }

  // The row's emptiness alone, or false after a problem.
  bool identifyEmpty(const RowKeys& keys, Plan& plan) {
    plan.empty = false;
    const GivenValue* empty = keys.empty;
    if (empty == nullptr) return true;
    plan.empty = isWordInAnyCase(empty->text, "true");
    if (plan.empty || isWordInAnyCase(empty->text, "false")) return true;
    sink_.problem(*empty, quotedText(empty->text) + " is neither true nor false");
    return false;
  }

  void addValues(const RowEdit& row) {
    for (const GivenValue& value : row.values) given_.add(value);
  }

  // The values of the plan, looked up by key: only a record that the quick
  // look leaves to editRecord needs them.
  const Given& given(const Plan& plan) {
    if (givenFor_ != &plan) {
      given_.clear();
      addValues(*plan.first);
      for (const RowEdit* set : plan.sets) addValues(*set);
      givenFor_ = &plan;
    }
    return given_;
  }

  // The record in use with the plan's values applied, the quick way when
  // its row alone gives them and asks nothing more.
  CharacterRecord edited(const Plan& plan, const CharacterRecord& old) {
    if (plan.sets.empty()) {
      if (plan.quick) return *plan.quick;
      CharacterRecord record;
      if (!plan.looked && quickEdit(old, *plan.first, record)) return record;
    }
    return editRecord(old, given(plan), sink_, false);
  }

  // The record in use as loaded that the row's keys name, its side and
  // number kept in named_; nullptr for any other.
  const CharacterRecord* recordNamed(const RowEdit& row, const RowKeys& keys) {
    int side = 1;
    int number = 0;
    if (!readPlace(row, keys, false, side, number) || number >= firstEmpty_[side]) return nullptr;
    named_ = {side, number};
    return &originalRecord(side, number);
  }

  void plan(const RowEdit& row, bool fromSet) {
    sink_.row = nextRow_++;
    Plan next{sink_.row, 1, 0, false, &row, {}, false, std::nullopt};
    RowKeys keys;
    if (fromSet) {
      keys = rowKeysOf(row);
    } else {
      CharacterRecord quick;
      const RowLook look = lookAtRow(
          row, [this, &row](const RowKeys& named) { return recordNamed(row, named); }, quick);
      keys = look.keys;
      next.looked = look.looked;
      if (look.quick) next.quick = quick;
    }
    // Keys that named the record looked at are read already.
    if (next.looked) {
      next.side = named_.side;
      next.number = named_.number;
      if (!identifyEmpty(keys, next)) return;
    } else if (!identify(row, keys, next)) {
      return;
    }
    int& index = planOfRecord_[next.side][static_cast<std::size_t>(next.number)];
    if (index < 0) {
      index = static_cast<int>(plans_.size());
      plans_.push_back(std::move(next));
      return;
    }
    Plan& found = plans_[static_cast<std::size_t>(index)];
    if (fromSet) {
      found.sets.push_back(&row);
      if (keys.empty != nullptr) found.empty = next.empty;
    } else {
      sink_.problem(std::string(row.place) + ": " + recordName(next.side, next.number) +
                    " is given twice (first at " + std::string(found.first->place) + ")");
    }
  }

  void apply(const Plan& plan) {
    const int side = plan.side;
    const int inUse = firstEmpty_[side] - 1;
    if (plan.empty) {
      // A blank entry holds nothing to delete.
      if (plan.number <= inUse) deletes_[side].push_back(plan.number);
      return;
    }
    int target = plan.number;
    const bool appending = plan.number > inUse;
    if (appending) {
      Sink trial;
      const CharacterRecord& old = originalRecord(side, plan.number);
      const CharacterRecord tried = editRecord(old, given(plan), trial, false);
      if (trial.problems.empty() && old == tried) return;
      // There is always room: no more numbers lie past the entries in use
      // than there are empty records.
      target = dataState.firstEmpty[side];
    }
    const CharacterRecord& old = originalRecord(side, target);
    sink_.side = side;
    sink_.place = plan.first->place;
    const CharacterRecord updated =
        appending ? editRecord(old, given(plan), sink_, true) : edited(plan, old);
    if (isEmptyRecord(updated)) {
      const RecordField& kanji = *findRecordField("nameKanji");
      const Given& values = given(plan);
      const GivenValue* name = values.findOther(kanji);
      if (name == nullptr) name = values.find(kanji);
      const std::string message =
          "an entry in use needs a name; mark the record empty to delete it";
      if (name != nullptr)
        sink_.problem(*name, message);
      else
        sink_.problem(std::string(plan.first->place) + ": " + message);
    }
    std::string& changes = outcome_.changes;
    if (appending) {
      changes.append(recordName(side, target))
          .append(" appended (")
          .append(plan.first->place)
          .append(")\n");
      ++outcome_.recordsAppended;
      ++dataState.firstEmpty[side];
    }
    const std::size_t before = changes.size();
    appendFieldChanges(changes, side, target, old, updated);
    // The fields cover every byte of the record.
    if (!appending && changes.size() != before) ++outcome_.recordsChanged;
    dataState.records[target][side] = updated;
  }

  void deleteMarked() {
    for (int side = 1; side <= 2; ++side) {
      std::vector<int>& numbers = deletes_[side];
      std::sort(numbers.rbegin(), numbers.rend());
      for (int number : numbers) {
        const RecordField& name = *findRecordField("nameKanji");
        outcome_.changes.append(recordName(side, number))
            .append(" deleted (")
            .append(shownValue(name, dataState.records[number][side], 0))
            .append("); the records after it move up\n");
        deleteRecord(side, number);
        ++outcome_.recordsDeleted;
      }
    }
  }

  void checkParents() {
    for (const ParentCheck& check : sink_.parents) {
      if (check.faceNo == kNoParent && check.faceBank == kNoParent) continue;
      sink_.row = check.row;
      sink_.place = check.place;
      bool found = false;
      for (int n = 1; n <= entriesInUse(check.side) && !found; ++n) {
        const CharacterRecord& record = dataState.records[n][check.side];
        found = record.faceNo == check.faceNo && record.faceBank == check.faceBank;
      }
      if (!found)
        sink_.problem(check.at, "parentFaceNo",
                      "face " + std::to_string(check.faceNo) + "," +
                          std::to_string(check.faceBank) +
                          " is the face of no record in use on side " + std::to_string(check.side) +
                          " (255,255 for none)" + std::string(check.hint));
    }
  }

  // The tables as loaded, by side and number.
  std::vector<CharacterRecord> original_[3];
  int firstEmpty_[3] = {};
  struct {
    int side = 1;
    int number = 0;
  } named_;  // by the last recordNamed that named a record
  std::vector<Plan> plans_;
  std::vector<int> planOfRecord_[3];  // by number, -1 for none
  int nextRow_ = 0;
  std::vector<int> deletes_[3];
  Given given_;                     // the values of the record planned or applied
  const Plan* givenFor_ = nullptr;  // the plan whose values given_ holds
  Sink sink_;
  EditOutcome outcome_;
};

}  // namespace

EditOutcome applyEdits(const std::vector<RowEdit>& rows, const std::vector<RowEdit>& sets) {
  return Importer().run(rows, sets);
}
