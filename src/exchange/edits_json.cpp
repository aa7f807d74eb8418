// Reading the edits of a JSON file.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "data/fields.h"
#include "data/record.h"
#include "exchange/edit_keys.h"
#include "exchange/edits.h"
#include "exchange/keys.h"
#include "exchange/names.h"

namespace {

using Json = nlohmann::json;

// The shapes that textOf can demand of a value before it turns it into text.
enum class JsonType { Integer, Boolean, Text };

// The library's words after its own prefix ("[json.exception...] parse
// error at line 3, column 1: ").
std::string parseProblem(const std::string& what) {
  // The position in the library's text is dropped because readJsonEdits puts its own line number
  // in front. A text without such a position is returned whole.
  const std::size_t column = what.find("column ");
  const std::size_t colon = column == std::string::npos ? column : what.find(": ", column);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Numbers for the row's place and the number fields, a boolean for empty,
// strings for names, words and hex.
JsonType typeOf(const KeyMeaning& meaning) {
  // Tested before the kind, so that empty takes a boolean whatever kind it has.
  if (meaning.key == kEmptyKey) return JsonType::Boolean;
  if (meaning.kind == KeyKind::Row) return JsonType::Integer;
  // A key without a field of its own, such as another key of a field, falls to text.
  const RecordField* field = findRecordField(meaning.key);
  return field != nullptr && field->kind == FieldKind::Number ? JsonType::Integer : JsonType::Text;
}

// Turns the records one by one into rows of the EditsRead it was given. It holds references to
// that and to the file name, so both must outlive it. One reader serves the whole array, which
// lets the records share the looked-up keys.
class JsonEditsReader {
 public:
  JsonEditsReader(const std::string& fileName, EditsRead& read) : file_(fileName), read_(read) {}

  void readRecord(const Json& object, std::size_t index) {
    // The index counts from 0, so the third record of data.json is data.json:$[2].
    const std::string place = file_ + ":$[" + std::to_string(index) + "]";
    if (!object.is_object()) {
      read_.problems.push_back(place + ": a record is an object of fields");
      return;
    }
    RowEdit row{place, {}};
    // Room for two arrays of six slots, skills and skillCodes, beside the plain values.
    row.values.reserve(object.size() + 2 * static_cast<std::size_t>(kSkillSlots));
    for (const auto& [key, value] : object.items()) {
      std::string path = place;
      path.append(".").append(key);
      // The opaque bytes are an object with keys of its own, so this key is taken out before the
      // lookup that the plain values go through.
      if (key == kOpaqueKey)
        readOpaque(value, path, row);
      else
        readValue(meaning(key), key, value, std::move(path), row);
    }
    // The row is kept even when some of its values had problems. Those stand in read_.problems,
    // which the caller has to look at before using the rows.
    read_.rows.push_back(std::move(row));
  }

 private:
  // Every record has the same keys: each is looked up once.
  const KeyMeaning& meaning(const std::string& key, Spelling spelling = Spelling::Json) {
    // One map for each spelling, since the same key may mean something else in the other one.
    auto& meanings = meanings_[spelling == Spelling::Json ? 0 : 1];
    auto found = meanings.find(key);
    // The reference handed out stays valid when more keys are added, because an unordered_map does
    // not move its elements when it grows.
    if (found == meanings.end()) found = meanings.emplace(key, meaningOf(key, spelling)).first;
    return found->second;
  }

  void problem(const std::string& place, const KeyMeaning& meaning, const std::string& shownKey,
               const std::string& message) {
    read_.problems.push_back(fieldProblem(place, meaning.key, shownKey, message));
  }

  // The value as a CSV cell would hold it, or false after a problem.
  bool textOf(const Json& value, JsonType type, const KeyMeaning& meaning, const std::string& key,
              const std::string& path, std::string& text) {
    // is_number_integer also holds for unsigned numbers, but not for 5.0 or 1e3, which the library
    // reads as floating point. Unsigned numbers are written out by a branch of their own below, as
    // the largest do not fit a signed 64-bit integer.
    const bool fits = (type == JsonType::Integer && value.is_number_integer()) ||
                      (type == JsonType::Boolean && value.is_boolean()) ||
                      (type == JsonType::Text && value.is_string());
    if (!fits) {
      const char* wanted = type == JsonType::Integer   ? "a whole number"
                           : type == JsonType::Boolean ? "true or false"
                                                       : "a string";
      problem(path, meaning, key, value.dump() + " is not " + wanted);
      return false;
    }
    if (value.is_string())
      text = value.get_ref<const std::string&>();
    else if (value.is_boolean())
      text = value.get<bool>() ? "true" : "false";
    else if (value.is_number_unsigned())
      text = std::to_string(value.get<std::uint64_t>());
    else
      text = std::to_string(value.get<std::int64_t>());
    return true;
  }

  void readValue(const KeyMeaning& meaning, const std::string& key, const Json& value,
                 std::string path, RowEdit& row) {
    // The kinds that break out hold one value and are handled below the switch; the others are
    // done within it.
    switch (meaning.kind) {
      case KeyKind::Unknown:
        read_.problems.push_back(path + ": unknown key " + quotedText(key));
        return;
      case KeyKind::Ignored:
        return;
      case KeyKind::SkillCodes:
      case KeyKind::SkillWords:
        readSlots(meaning, key, value, path, row);
        return;
      case KeyKind::Row:
      case KeyKind::Value:
      case KeyKind::SkillWord:
        break;
    }
    // The formation words share their kind with plain values, so the key has to tell that an array
    // is expected.
    if (meaning.key == kFormationWordsKey) {
      readWordList(meaning, key, value, path, row);
      return;
    }
    std::string text;
    if (!textOf(value, typeOf(meaning), meaning, key, path, text)) return;
    // As with a blank CSV cell, such an empty string counts as not given.
    if (meaning.blankIsNone && text.empty()) return;
    row.values.push_back({meaning.key, 0, key, std::move(text), std::move(path)});
  }

  void readSlots(const KeyMeaning& meaning, const std::string& key, const Json& value,
                 const std::string& path, RowEdit& row) {
    // The size alone would not do, as an object with six members has size 6 too.
    if (!value.is_array() || value.size() != kSkillSlots) {
      problem(path, meaning, key, value.dump() + " is not an array of six");
      return;
    }
    const JsonType type = meaning.kind == KeyKind::SkillCodes ? JsonType::Integer : JsonType::Text;
    for (int slot = 0; slot < kSkillSlots; ++slot) {
      const std::string slotPath = path + "[" + std::to_string(slot) + "]";
      std::string text;
      // Each slot is checked by itself: a bad one is reported under its own path, such as
      // $[3].skills[2], and the others are still given.
      if (textOf(value[static_cast<std::size_t>(slot)], type, meaning, key, slotPath, text))
        row.values.push_back({meaning.key, slot, key, std::move(text), slotPath});
    }
  }

  // The formations: an array of names, given on as one text of words.
  void readWordList(const KeyMeaning& meaning, const std::string& key, const Json& value,
                    const std::string& path, RowEdit& row) {
    if (!value.is_array()) {
      problem(path, meaning, key, value.dump() + " is not an array of names");
      return;
    }
    std::string words;
    for (std::size_t k = 0; k < value.size(); ++k) {
      std::string word;
      const std::string wordPath = path + "[" + std::to_string(k) + "]";
      // One bad name drops the whole list. The names replace the full set of formations later, so
      // a shortened list would take formations away.
      if (!textOf(value[k], JsonType::Text, meaning, key, wordPath, word)) return;
      // The names are joined with blanks and split again by the record editor, so a name with a
      // blank in it would come back as two.
      if (word.empty() || word.find(' ') != std::string::npos) {
        problem(wordPath, meaning, key, quotedText(word) + " is not a formation name");
        return;
      }
      words += (k == 0 ? "" : " ") + word;
    }
    // An empty array is passed on as an empty text, which asks for no formations, unlike an absent
    // key, which leaves them alone.
    row.values.push_back({meaning.key, 0, key, words, path});
  }

  void readOpaque(const Json& value, const std::string& path, RowEdit& row) {
    if (!value.is_object()) {
      read_.problems.push_back(path + ": " + value.dump() + " is not an object of hex strings");
      return;
    }
    for (const auto& [name, bytes] : value.items()) {
      // The field table's key has no dot: A0 within the object becomes opaqueA0, the form in which
      // the CSV names its column.
      const std::string key = std::string(kOpaqueKey) + name;
      // The this-> is needed because the new variable already hides the method of the same name.
      const KeyMeaning& meaning = this->meaning(key, Spelling::Csv);
      std::string bytesPath = path;
      bytesPath.append(".").append(name);
      // Whatever else the joined key may find is refused, and reported by its bare name. The
      // remaining keys of the object are still read.
      if (meaning.kind != KeyKind::Value || !meaning.hex || meaning.blankIsNone) {
        read_.problems.push_back(bytesPath + ": unknown key " + quotedText(name));
        continue;
      }
      std::string text;
      if (textOf(bytes, JsonType::Text, meaning, key, bytesPath, text))
        row.values.push_back({key, 0, key, std::move(text), bytesPath});
    }
  }

  const std::string& file_;
  EditsRead& read_;
  // Top-level keys, and the opaque object's keys spelt as CSV columns.
  std::unordered_map<std::string, KeyMeaning> meanings_[2];
};

}  // namespace

EditsRead readJsonEdits(std::string_view text, const std::string& fileName) {
  EditsRead read;
  Json records;
  try {
    records = Json::parse(text);
  } catch (const Json::parse_error& error) {
    // The library counts bytes from 1 and lineOf takes an offset from 0. A count past the end, as
    // for a text cut short, gives the last line.
    read.problems.push_back(fileName + ":" + std::to_string(lineOf(text, error.byte - 1)) +
                            ": not valid JSON: " + parseProblem(error.what()));
    return read;
  }
  // A single record must stand in an array too; a bare object is refused.
  if (!records.is_array()) {
    read.problems.push_back(fileName + ": not an array of records as --dump=json writes");
    return read;
  }
  JsonEditsReader reader(fileName, read);
  for (std::size_t index = 0; index < records.size(); ++index)
    reader.readRecord(records[index], index);
  return read;
}
