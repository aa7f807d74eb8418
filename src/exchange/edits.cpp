// Places and problem lines, and the --set reader.
#include "exchange/edits.h"

#include <algorithm>

#include "data/record.h"
#include "exchange/edit_keys.h"
#include "exchange/names.h"
#include "exchange/words.h"

namespace {

// Put back before the value to form the place of the row and its values, so a problem line quotes
// the argument as --set=12.war=5.
constexpr char kSetOption[] = "--set=";

struct SetParts {
  std::string side;  // empty: side 1
  std::string number;
  std::string field;
  std::string value;
};

// [SIDE:]N.FIELD=VALUE; FIELD may hold a dot itself (opaque.A0).
bool splitSet(std::string_view text, SetParts& parts) {
  // The first dot ends the record and the first equals sign after it ends the field:
  // 2:12.opaque.A0=05 gives side 2, number 12, field opaque.A0 and value 05. Further equals signs
  // stay in the value.
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return false;
  const std::size_t equals = text.find('=', dot + 1);
  if (equals == std::string_view::npos || equals == dot + 1) return false;
  std::string_view record = text.substr(0, dot);
  // The colon is sought before the dot alone, so one in the value does no splitting. An empty
  // side, as in :12.war=5, counts as none given.
  if (const std::size_t colon = record.find(':'); colon != std::string_view::npos) {
    parts.side = record.substr(0, colon);
    record.remove_prefix(colon + 1);
  }
  parts.number = record;
  parts.field = text.substr(dot + 1, equals - dot - 1);
  parts.value = text.substr(equals + 1);
  // An empty value passes, since a field may take a blank. That the number holds digits is not
  // checked here.
  return !parts.number.empty();
}

// Empty items are kept, so that a blank slot holds its place: "a,,b" gives three items, and an
// empty text gives one.
std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> items(1);
  for (char c : text) {
    if (c == separator)
      items.emplace_back();
    else
      items.back() += c;
  }
  return items;
}

}  // namespace

int lineOf(std::string_view text, std::size_t offset) {
  const auto* const end = text.begin() + static_cast<long>(std::min(offset, text.size()));
  return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

std::string fieldProblem(const std::string& place, std::string_view key, std::string_view shownKey,
                         const std::string& message) {
  const std::string_view label = labelOf(key);
  const std::string name = label.empty() ? std::string(shownKey)
                                         : std::string(label) + " (" + std::string(shownKey) + ")";
  return place + ": field " + name + ": " + message;
}

bool isSetValue(std::string_view value) {
  SetParts parts;
  return splitSet(value, parts);
}

EditsRead readSetEdits(const std::vector<std::string>& values) {
  EditsRead read;
  for (const std::string& value : values) {
    SetParts parts;
    const std::string place = kSetOption + value;
    if (!splitSet(value, parts)) {
      read.problems.push_back(place + ": not [SIDE:]N.FIELD=VALUE");
      continue;
    }
    RowEdit row{place, {}};
    if (!parts.side.empty()) row.values.push_back({"side", 0, "side", parts.side, place});
    row.values.push_back({"number", 0, "number", parts.number, place});
    const KeyMeaning meaning = meaningOf(parts.field, Spelling::Set);
    // In this switch break leads to the push of the row below, while continue goes on to the next
    // --set value and leaves the row out.
    switch (meaning.kind) {
      case KeyKind::Row:
      case KeyKind::Value:
        row.values.push_back({meaning.key, 0, parts.field, parts.value, place});
        break;
      case KeyKind::SkillWord:
        row.values.push_back({meaning.key, meaning.slot, parts.field, parts.value, place});
        break;
      case KeyKind::SkillCodes:
      case KeyKind::SkillWords: {
        // Blank names between commas count as slots, so five commas alone make six empty names.
        std::vector<std::string> items = meaning.kind == KeyKind::SkillWords
                                             ? splitAt(parts.value, ',')
                                             : splitWords(parts.value);
        if (items.size() != kSkillSlots) {
          read.problems.push_back(fieldProblem(place, meaning.key, parts.field,
                                               quotedText(parts.value) + " holds " +
                                                   counted(items.size(), "slot") + ", six needed"));
          continue;
        }
        for (int slot = 0; slot < kSkillSlots; ++slot)
          row.values.push_back({meaning.key, slot, parts.field,
                                std::move(items[static_cast<std::size_t>(slot)]), place});
        break;
      }
      case KeyKind::Ignored:
      case KeyKind::Unknown:
        read.problems.push_back(place + ": no field " + quotedText(parts.field) +
                                " that the import sets");
        continue;
    }
    read.rows.push_back(std::move(row));
  }
  return read;
}
