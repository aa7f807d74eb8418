// Reading the edits of a JSON file. nlohmann::json's SAX parser hands the
// values over one at a time, and a record's plain values go straight into
// its row; only an array or an object under a key that takes one (the
// skills, the formations, the opaque bytes), or one that a problem shows,
// is built as a document. Keys are told in the order of their bytes, and of
// a key given twice the last counts, as in the library's own document.
#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <numeric>
#include <unordered_map>

#include "data/fields.h"
#include "data/record.h"
#include "exchange/edit_keys.h"
#include "exchange/edits.h"
#include "exchange/keys.h"
#include "exchange/names.h"

namespace {

using Json = nlohmann::json;

enum class JsonType { Integer, Boolean, Text };

// The library's words after its own prefix ("[json.exception...] parse
// error at line 3, column 1: ").
std::string parseProblem(const std::string& what) {
  const std::size_t column = what.find("column ");
  const std::size_t colon = column == std::string::npos ? column : what.find(": ", column);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Numbers for the row's place and the number fields, a boolean for empty,
// strings for names, words and hex.
JsonType typeOf(const KeyMeaning& meaning) {
  if (meaning.key == kEmptyKey) return JsonType::Boolean;
  if (meaning.kind == KeyKind::Row) return JsonType::Integer;
  const RecordField* field = findRecordField(meaning.key);
  return field != nullptr && field->kind == FieldKind::Number ? JsonType::Integer : JsonType::Text;
}

template <class Number>
std::string_view keptNumber(TextStore& texts, Number number) {
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  return texts.keep({std::string_view(digits, end)});
}

// A key of a record as first met.
struct KeyInfo {
  KeyMeaning meaning;
  JsonType type;
  std::string_view kept;  // in the read's texts, for the values
  bool opaque;
  // One value that fits goes straight into the row.
  bool plain;
};

// The document of one array or object, built from the parser's events.
class ValueBuilder {
 public:
  bool active() const { return !open_.empty(); }
  void start(Json container) {
    if (open_.empty()) {
      value_ = std::move(container);
      open_.push_back(&value_);
    } else {
      open_.push_back(&add(std::move(container)));
    }
  }
  // True when the value is whole.
  bool end() {
    open_.pop_back();
    return open_.empty();
  }
  void key(std::string& key) { key_ = std::move(key); }
  // A container's own address stays while it is open: its parent gets no
  // other element meanwhile.
  Json& add(Json value) {
    Json& into = *open_.back();
    if (into.is_array()) {
      into.push_back(std::move(value));
      return into.back();
    }
    return into[key_] = std::move(value);
  }
  const Json& value() const { return value_; }

 private:
  Json value_;
  std::vector<Json*> open_;
  std::string key_;
};

// The parser's events (nlohmann's SAX interface) turned into rows.
class JsonEditsReader {
 public:
  JsonEditsReader(const std::string& fileName, EditsRead& read) : file_(fileName), read_(read) {}

  bool null() { return other(Json(nullptr)); }
  bool boolean(bool value) {
    if (fits(JsonType::Boolean)) return give(value ? "true" : "false");
    return other(Json(value));
  }
  bool number_integer(std::int64_t value) {
    if (fits(JsonType::Integer)) return give(keptNumber(read_.texts, value));
    return other(Json(value));
  }
  bool number_unsigned(std::uint64_t value) {
    if (fits(JsonType::Integer)) return give(keptNumber(read_.texts, value));
    return other(Json(value));
  }
  bool number_float(double value, const std::string& /*text*/) { return other(Json(value)); }
  bool string(std::string& value) {
    if (fits(JsonType::Text)) return give(read_.texts.keep({value}));
    return other(Json(std::move(value)));
  }
  bool binary(Json::binary_t& /*bytes*/) { return true; }  // not in JSON text

  bool start_object(std::size_t /*size*/) { return start(Json::object()); }
  bool start_array(std::size_t /*size*/) { return start(Json::array()); }
  bool end_object() { return end(); }
  bool end_array() { return end(); }

  bool key(std::string& key) {
    if (builder_.active())
      builder_.key(key);
    else if (skip_ == 0 && where_ == Where::Record)
      newEntry(key);
    return true;
  }

  bool parse_error(std::size_t at, const std::string& /*token*/, const Json::exception& error) {
    errorAt_ = at;
    error_ = parseProblem(error.what());
    return false;
  }

  std::size_t errorAt() const { return errorAt_; }
  const std::string& error() const { return error_; }
  bool notArray() const { return notArray_; }

 private:
  enum class Where { Top, Records, Record, Done };

  // Where the values of one key of the record begin, and its problems.
  struct Entry {
    std::string_view key;
    std::size_t values;
    std::size_t problems;
  };

  bool fits(JsonType type) const {
    return where_ == Where::Record && skip_ == 0 && !builder_.active() && key_->plain &&
           key_->type == type;
  }

  bool give(std::string_view text) {
    if (!(key_->meaning.blankIsNone && text.empty()))
      row_.values.push_back({key_->meaning.key, 0, key_->kept, text,
                             read_.texts.keep({row_.place, ".", key_->kept})});
    return true;
  }

  // A value that does not go straight into the row.
  bool other(Json value) {
    if (builder_.active()) {
      builder_.add(std::move(value));
    } else if (skip_ > 0) {
    } else if (where_ == Where::Top) {
      notArray_ = true;
    } else if (where_ == Where::Records) {
      notARecord();
    } else if (where_ == Where::Record) {
      deliver(value);
    }
    return true;
  }

  bool start(Json container) {
    if (builder_.active()) {
      builder_.start(std::move(container));
    } else if (skip_ > 0) {
      ++skip_;
    } else if (where_ == Where::Top) {
      if (container.is_array()) {
        where_ = Where::Records;
      } else {
        notArray_ = true;
        skip_ = 1;
      }
    } else if (where_ == Where::Records) {
      if (container.is_object()) {
        beginRecord();
      } else {
        notARecord();
        skip_ = 1;
      }
    } else if (where_ == Where::Record) {
      const KeyKind kind = key_->meaning.kind;
      if (!key_->opaque && (kind == KeyKind::Unknown || kind == KeyKind::Ignored)) {
        deliver(container);
        skip_ = 1;
      } else {
        builder_.start(std::move(container));
      }
    }
    return true;
  }

  bool end() {
    if (builder_.active()) {
      if (builder_.end()) deliver(builder_.value());
    } else if (skip_ > 0) {
      --skip_;
    } else if (where_ == Where::Record) {
      endRecord();
      where_ = Where::Records;
    } else if (where_ == Where::Records) {
      where_ = Where::Done;
    }
    return true;
  }

  void notARecord() {
    read_.problems.push_back(file_ + ":$[" + std::to_string(index_++) +
                             "]: a record is an object of fields");
  }

  void beginRecord() {
    where_ = Where::Record;
    row_ = {read_.texts.keep({file_, ":$[", keptNumber(read_.texts, index_), "]"}), {}};
    row_.values.reserve(valuesPerRecord_);
    entries_.clear();
    pending_.clear();
  }

  void newEntry(std::string& key) {
    auto found = keys_.find(key);
    if (found == keys_.end()) {
      const KeyMeaning meaning = meaningOf(key, Spelling::Json);
      const KeyKind kind = meaning.kind;
      const bool opaque = key == kOpaqueKey;
      const bool plain =
          !opaque && meaning.key != kFormationWordsKey &&
          (kind == KeyKind::Row || kind == KeyKind::Value || kind == KeyKind::SkillWord);
      found = keys_
                  .emplace(key, KeyInfo{meaning, typeOf(meaning), read_.texts.keep({key}), opaque,
                                        plain})
                  .first;
    }
    key_ = &found->second;
    entries_.push_back({key_->kept, row_.values.size(), pending_.size()});
  }

  // The values and problems of each key in the order of the keys' bytes;
  // of a key given twice only the last.
  void endRecord() {
    const std::size_t count = entries_.size();
    order_.resize(count);
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
      return entries_[a].key < entries_[b].key;
    });
    RowEdit row{row_.place, {}};
    row.values.reserve(row_.values.size());
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t e = order_[k];
      if (k + 1 < count && entries_[order_[k + 1]].key == entries_[e].key) continue;
      const bool last = e + 1 == count;
      const auto values = row_.values.begin();
      row.values.insert(
          row.values.end(), values + static_cast<long>(entries_[e].values),
          last ? row_.values.end() : values + static_cast<long>(entries_[e + 1].values));
      const auto problems = pending_.begin();
      std::move(problems + static_cast<long>(entries_[e].problems),
                last ? pending_.end() : problems + static_cast<long>(entries_[e + 1].problems),
                std::back_inserter(read_.problems));
    }
    valuesPerRecord_ = std::max(valuesPerRecord_, row_.values.size());
    read_.rows.push_back(std::move(row));
    ++index_;
  }

  // A value of the current key that is not a plain one that fits.
  void deliver(const Json& value) {
    std::string path(row_.place);
    path.append(".").append(key_->kept);
    if (key_->opaque)
      readOpaque(value, path);
    else
      readValue(key_->meaning, key_->kept, value, path);
  }

  const KeyMeaning& opaqueMeaning(const std::string& key) {
    auto found = opaqueKeys_.find(key);
    if (found == opaqueKeys_.end())
      found = opaqueKeys_.emplace(key, meaningOf(key, Spelling::Csv)).first;
    return found->second;
  }

  void problem(std::string_view place, const KeyMeaning& meaning, std::string_view shownKey,
               const std::string& message) {
    pending_.push_back(fieldProblem(place, meaning.key, shownKey, message));
  }

  void add(const KeyMeaning& meaning, int slot, std::string_view key, std::string_view text,
           std::string_view place) {
    row_.values.push_back({meaning.key, slot, key, text, read_.texts.keep({place})});
  }

  // The value as a CSV cell would hold it, or false after a problem.
  bool textOf(const Json& value, JsonType type, const KeyMeaning& meaning, std::string_view key,
              const std::string& path, std::string_view& text) {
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
      text = read_.texts.keep({value.get_ref<const std::string&>()});
    else if (value.is_boolean())
      text = value.get<bool>() ? "true" : "false";
    else if (value.is_number_unsigned())
      text = keptNumber(read_.texts, value.get<std::uint64_t>());
    else
      text = keptNumber(read_.texts, value.get<std::int64_t>());
    return true;
  }

  void readValue(const KeyMeaning& meaning, std::string_view key, const Json& value,
                 const std::string& path) {
    switch (meaning.kind) {
      case KeyKind::Unknown:
        pending_.push_back(path + ": unknown key " + quotedText(key));
        return;
      case KeyKind::Ignored:
        return;
      case KeyKind::SkillCodes:
      case KeyKind::SkillWords:
        readSlots(meaning, key, value, path);
        return;
      case KeyKind::Row:
      case KeyKind::Value:
      case KeyKind::SkillWord:
        break;
    }
    if (meaning.key == kFormationWordsKey) {
      readWordList(meaning, key, value, path);
      return;
    }
    std::string_view text;
    if (!textOf(value, typeOf(meaning), meaning, key, path, text)) return;
    if (meaning.blankIsNone && text.empty()) return;
    add(meaning, 0, key, text, path);
  }

  void readSlots(const KeyMeaning& meaning, std::string_view key, const Json& value,
                 const std::string& path) {
    if (!value.is_array() || value.size() != kSkillSlots) {
      problem(path, meaning, key, value.dump() + " is not an array of six");
      return;
    }
    const JsonType type = meaning.kind == KeyKind::SkillCodes ? JsonType::Integer : JsonType::Text;
    for (int slot = 0; slot < kSkillSlots; ++slot) {
      const std::string slotPath = path + "[" + std::to_string(slot) + "]";
      std::string_view text;
      if (textOf(value[static_cast<std::size_t>(slot)], type, meaning, key, slotPath, text))
        add(meaning, slot, key, text, slotPath);
    }
  }

  // The formations: an array of names, given on as one text of words.
  void readWordList(const KeyMeaning& meaning, std::string_view key, const Json& value,
                    const std::string& path) {
    if (!value.is_array()) {
      problem(path, meaning, key, value.dump() + " is not an array of names");
      return;
    }
    std::string words;
    for (std::size_t k = 0; k < value.size(); ++k) {
      std::string_view word;
      const std::string wordPath = path + "[" + std::to_string(k) + "]";
      if (!textOf(value[k], JsonType::Text, meaning, key, wordPath, word)) return;
      if (word.empty() || word.find(' ') != std::string_view::npos) {
        problem(wordPath, meaning, key, quotedText(word) + " is not a formation name");
        return;
      }
      words.append(k == 0 ? "" : " ").append(word);
    }
    add(meaning, 0, key, read_.texts.keep({words}), path);
  }

  void readOpaque(const Json& value, const std::string& path) {
    if (!value.is_object()) {
      pending_.push_back(path + ": " + value.dump() + " is not an object of hex strings");
      return;
    }
    for (const auto& [name, bytes] : value.items()) {
      const KeyMeaning& meaning = opaqueMeaning(std::string(kOpaqueKey) + name);
      std::string bytesPath = path;
      bytesPath.append(".").append(name);
      if (meaning.kind != KeyKind::Value || !meaning.hex || meaning.blankIsNone) {
        pending_.push_back(bytesPath + ": unknown key " + quotedText(name));
        continue;
      }
      std::string_view text;
      if (textOf(bytes, JsonType::Text, meaning, meaning.key, bytesPath, text))
        add(meaning, 0, meaning.key, text, bytesPath);
    }
  }

  const std::string& file_;
  EditsRead& read_;
  Where where_ = Where::Top;
  bool notArray_ = false;
  int skip_ = 0;  // the depth inside a value that nothing reads
  ValueBuilder builder_;
  std::size_t index_ = 0;  // of the record in the array
  // The record being read: its values and problems in the order given.
  RowEdit row_;
  std::vector<Entry> entries_;
  std::vector<std::string> pending_;
  std::vector<std::size_t> order_;
  std::size_t valuesPerRecord_ = 0;
  const KeyInfo* key_ = nullptr;
  // Every record has the same keys: each is looked up once.
  std::unordered_map<std::string, KeyInfo> keys_;
  // The opaque object's keys spelt as CSV columns.
  std::unordered_map<std::string, KeyMeaning> opaqueKeys_;
  std::size_t errorAt_ = 0;
  std::string error_;
};

}  // namespace

EditsRead readJsonEdits(std::string_view text, const std::string& fileName) {
  EditsRead read;
  JsonEditsReader reader(fileName, read);
  const bool parsed = Json::sax_parse(text.data(), text.data() + text.size(), &reader);
  if (!parsed || reader.notArray()) {
    read.rows.clear();
    read.problems.clear();
  }
  if (!parsed)
    read.problems.push_back(fileName + ":" + std::to_string(lineOf(text, reader.errorAt() - 1)) +
                            ": not valid JSON: " + reader.error());
  else if (reader.notArray())
    read.problems.push_back(fileName + ": not an array of records as --dump=json writes");
  return read;
}
