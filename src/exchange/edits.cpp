// Places and problem lines, and the --set reader.
#include "exchange/edits.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>

#include "console/os/memory.h"
#include "data/record.h"
#include "exchange/edit_keys.h"
#include "exchange/keys.h"
#include "exchange/names.h"
#include "exchange/quick_edit.h"
#include "exchange/record_editor.h"
#include "exchange/words.h"

namespace {

// Put back before each value, so that a message shows the whole option, as in --set=12.war=5.
constexpr char kSetOption[] = "--set=";

struct SetParts {
  std::string_view side;  // empty: side 1
  std::string_view number;
  std::string_view field;
  std::string_view value;
};

// [SIDE:]N.FIELD=VALUE; FIELD may hold a dot itself (opaque.A0).
bool splitSet(std::string_view text, SetParts& parts) {
  // The first dot ends the record and the first equals sign after it ends the field, so the value
  // may hold either. From 2:12.opaque.A0=05 come side 2, number 12, field opaque.A0 and value 05.
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return false;
  const std::size_t equals = text.find('=', dot + 1);
  // An empty field is refused here, while an empty value passes.
  if (equals == std::string_view::npos || equals == dot + 1) return false;
  std::string_view record = text.substr(0, dot);
  if (const std::size_t colon = record.find(':'); colon != std::string_view::npos) {
    parts.side = record.substr(0, colon);
    record.remove_prefix(colon + 1);
  }
  parts.number = record;
  parts.field = text.substr(dot + 1, equals - dot - 1);
  parts.value = text.substr(equals + 1);
  // Only the shape is checked: whether the number is one, or the field exists, is not asked here.
  return !parts.number.empty();
}

// Keeps empty items, so that each stands at its own position: "a,,b" gives three items, and an
// empty text gives one empty item.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
  std::vector<std::string_view> items;
  for (;;) {
    const std::size_t end = text.find(separator);
    items.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return items;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

int lineOf(std::string_view text, std::size_t offset) {
  const auto* const end = text.begin() + static_cast<long>(std::min(offset, text.size()));
  return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

std::string fieldProblem(const ValuePlace& place, std::string_view key, std::string_view shownKey,
                         const std::string& message) {
  const std::string_view label = labelOf(key);
  std::string line = place.text();
  line.append(": field ");
  // Without a label the key stands alone, not in brackets.
  if (label.empty())
    line.append(shownKey);
  else
    line.append(label).append(" (").append(shownKey).append(")");
  return line.append(": ").append(message);
}

bool isSetValue(std::string_view value) {
  SetParts parts;
  return splitSet(value, parts);
}

// The pointer stays good while the read grows, since adding at the end of a deque leaves its
// elements where they are. Any quick the caller passed is overwritten.
const ValueName* EditsRead::keepName(const ValueName& name) {
  ValueName& kept = names.emplace_back(name);
  kept.quick = quickSlotOf(name.number);
  return &kept;
}

// The blocks are raw memory from ::operator new, so they go back the same way, with no destructor
// run.
void EditsRead::FreeValueBlock::operator()(GivenValue* block) const { ::operator delete(block); }

std::span<const GivenValue> EditsRead::keepValues(std::span<const GivenValue> values) {
  // 64 KB: the import of a slot's rows takes some nine, each from the heap.
  // A block's values are copied in, never made first: its pages are then
  // first written by the copies, after they have been asked for at once.
  static_assert(std::is_trivially_copyable_v<GivenValue> &&
                std::is_trivially_destructible_v<GivenValue>);
  constexpr std::size_t kBlockValues = 2048;
  // A row is never split over two blocks, as its span must be contiguous. With 2030 of 2048 places
  // used, a row of 30 starts a new block and the last 18 places stay unused; a row of more than
  // 2048 values gets a block of its own size.
  if (valueBlocks_.empty() || blockSize_ - blockUsed_ < values.size()) {
    blockSize_ = std::max(kBlockValues, values.size());
    const std::size_t bytes = blockSize_ * sizeof(GivenValue);
    std::unique_ptr<GivenValue, FreeValueBlock> block(
        static_cast<GivenValue*>(::operator new(bytes)));
    prepareToFill(block.get(), bytes);
    // Growing this vector moves only the owning pointers, not the blocks, so spans handed out
    // earlier still hold.
    valueBlocks_.push_back(std::move(block));
    blockUsed_ = 0;
  }
  GivenValue* const kept = valueBlocks_.back().get() + blockUsed_;
  // The room holds no objects yet, so the values are constructed in place rather than assigned.
  std::uninitialized_copy(values.begin(), values.end(), kept);
  blockUsed_ += values.size();
  return {kept, values.size()};
}

// Each value becomes one row or one problem line, and reading goes on after a problem so that all
// of them are told in one run.
EditsRead readSetEdits(const std::vector<std::string>& values) {
  EditsRead read;
  for (const std::string& value : values) {
    SetParts parts;
    // The parts are views into this kept copy and not into the argument, so the rows do not depend
    // on the caller's strings.
    const std::string_view place = read.texts.keep({kSetOption, value});
    if (!splitSet(place.substr(std::string_view(kSetOption).size()), parts)) {
      read.problems.push_back(std::string(place) + ": not [SIDE:]N.FIELD=VALUE");
      continue;
    }
    std::vector<GivenValue> given;
    const ValuePlace valuePlace{place, {}};
    const std::string_view* rowPlace = read.keepRowPlace(place);
    // Each call makes a name of its own, numbered by the key's first slot plus the slot, and
    // points at the place that the whole row shares.
    auto add = [&](std::string_view key, std::string_view shownKey, std::string_view text,
                   int slot) {
      const ValueName name{key, shownKey, {}, slot, firstSlotNumber(key) + slot};
      given.push_back({text, rowPlace, read.keepName(name)});
    };
    // The record is given as ordinary values ahead of the field, the same form in which a CSV row
    // names its side and number.
    if (!parts.side.empty()) add(kSideKey, kSideKey, parts.side, 0);
    add(kNumberKey, kNumberKey, parts.number, 0);
    const KeyMeaning meaning = meaningOf(parts.field, Spelling::Set);
    switch (meaning.kind) {
      case KeyKind::Row:
      case KeyKind::Value:
        add(meaning.key, parts.field, parts.value, 0);
        break;
      case KeyKind::SkillWord:
        add(meaning.key, parts.field, parts.value, meaning.slot);
        break;
      case KeyKind::SkillCodes:
      case KeyKind::SkillWords: {
        // Names are split at each comma with the empty ones kept, so "a,,b,,," makes six items,
        // four of them blank.
        const std::vector<std::string_view> items = meaning.kind == KeyKind::SkillWords
                                                        ? splitAt(parts.value, ',')
                                                        : splitWordViews(parts.value);
        if (items.size() != kSkillSlots) {
          read.problems.push_back(fieldProblem(valuePlace, meaning.key, parts.field,
                                               quotedText(parts.value) + " holds " +
                                                   counted(items.size(), "slot") + ", six needed"));
          // This goes on to the next --set, not to the next case, so the side and number already
          // gathered never become a row.
          continue;
        }
        for (int slot = 0; slot < kSkillSlots; ++slot)
          add(meaning.key, parts.field, items[static_cast<std::size_t>(slot)], slot);
        break;
      }
      // A CSV column of parents is passed over silently, but naming it in --set is a problem,
      // since the edit asked for would have no effect.
      case KeyKind::Ignored:
      case KeyKind::Unknown:
        read.problems.push_back(std::string(place) + ": no field " + quotedText(parts.field) +
                                " that the import sets");
        continue;
    }
    // The vector dies with this turn of the loop, so its values are copied into the read's blocks.
    read.rows.push_back({place, read.keepValues(given)});
  }
  return read;
}
