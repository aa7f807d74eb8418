// Reading the edits of a JSON file. nlohmann::json's SAX parser hands the
// values over one at a time, and a record's plain values go straight into
// its row; only an array or an object under a key that takes one (the
// skills, the formations, the opaque bytes), or one that a problem shows,
// is built as a document. Keys are told in the order of their bytes, and of
// a key given twice the last counts, as in the library's own document.
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "data/fields.h"
#include "data/record.h"
#include "exchange/edit_keys.h"
#include "exchange/edits.h"
#include "exchange/gathered_keys.h"
#include "exchange/json_value_builder.h"
#include "exchange/keys.h"
#include "exchange/names.h"
#include "exchange/record_editor.h"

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
  int first;               // firstSlotNumber of the meaning's key
  std::size_t seenIn = 0;  // 1 + the index of the last record that gave it
};

// The parser's events (nlohmann's SAX interface) turned into rows.
class JsonEditsReader {
 public:
  JsonEditsReader(const std::string& fileName, EditsRead& read) : file_(fileName), read_(read) {}

  bool null() { return other(Json(nullptr)); }
  bool boolean(bool value) {
    if (plainHere(JsonType::Boolean)) return give(value ? "true" : "false");
    return other(Json(value));
  }
  bool number_integer(std::int64_t value) { return number(value); }
  bool number_unsigned(std::uint64_t value) { return number(value); }
  bool number_float(double value, const std::string& /*text*/) { return other(Json(value)); }
  bool string(std::string& value) {
    if (plainHere(JsonType::Text)) return give(read_.texts.keep({value}));
    if (listHere(JsonType::Text)) return listItem(read_.texts.keep({value}));
    if (direct() && where_ == Where::Opaque && member_->known)
      return giveBytes(read_.texts.keep({value}));
    return other(Json(std::move(value)));
  }
  static bool binary(Json::binary_t& /*bytes*/) { return true; }  // not in JSON text

  bool start_object(std::size_t /*size*/) { return start(Json::object()); }
  bool start_array(std::size_t /*size*/) { return start(Json::array()); }
  bool end_object() { return end(); }
  bool end_array() { return end(); }

  bool key(std::string& key) {
    if (builder_.active())
      builder_.key(key);
    else if (skip_ == 0 && where_ == Where::Record)
      newEntry(key);
    else if (skip_ == 0 && where_ == Where::Opaque)
      newMember(key);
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
  // Top: before the array; Records: in it; Record: in a record's object;
  // Opaque: in its opaque object.
  enum class Where { Top, Records, Record, Opaque, Done };

  // A key of the opaque object as first met.
  struct MemberInfo {
    KeyMeaning meaning;  // spelt as a CSV column
    std::string_view kept;
    bool known;
    int first;               // firstSlotNumber of the meaning's key
    std::size_t seenIn = 0;  // 1 + the record's index
  };

  bool direct() const { return !builder_.active() && skip_ == 0; }
  bool plainHere(JsonType type) const {
    return direct() && where_ == Where::Record && !inList_ && key_->plain && key_->type == type;
  }
  bool listHere(JsonType type) const { return direct() && inList_ && listType_ == type; }

  template <class Number>
  bool number(Number value) {
    if (plainHere(JsonType::Integer)) return give(keptNumber(read_.texts, value));
    if (listHere(JsonType::Integer)) return listItem(keptNumber(read_.texts, value));
    return other(Json(value));
  }

  bool give(std::string_view text) {
    if (!(key_->meaning.blankIsNone && text.empty()))
      at_->values.push_back({key_->meaning.key, 0, key_->kept, text,
                             read_.texts.keep({row_.place, ".", key_->kept}), key_->first});
    return true;
  }

  bool giveBytes(std::string_view text) {
    const std::string_view key = member_->meaning.key;
    at_->values.push_back({key, 0, key, text,
                           read_.texts.keep({row_.place, ".", kOpaqueKey, ".", member_->kept}),
                           member_->first});
    return true;
  }

  bool listItem(std::string_view text) {
    list_.push_back(text);
    return true;
  }

  // A value that does not go straight into the row.
  bool other(Json value) {
    if (builder_.active()) {
      builder_.add(std::move(value));
    } else if (skip_ > 0) {
    } else if (inList_) {
      promoteList();
      builder_.add(std::move(value));
    } else if (where_ == Where::Top) {
      notArray_ = true;
    } else if (where_ == Where::Records) {
      notARecord();
    } else if (where_ == Where::Record || where_ == Where::Opaque) {
      deliver(value);
    }
    return true;
  }

  bool start(Json container) {
    if (builder_.active()) {
      builder_.start(std::move(container));
    } else if (skip_ > 0) {
      ++skip_;
    } else if (inList_) {
      promoteList();
      builder_.start(std::move(container));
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
      startInRecord(std::move(container));
    } else if (where_ == Where::Opaque) {
      if (member_->known) {
        builder_.start(std::move(container));
      } else {
        deliver(container);
        skip_ = 1;
      }
    }
    return true;
  }

  void startInRecord(Json container) {
    const KeyKind kind = key_->meaning.kind;
    if (key_->opaque && container.is_object()) {
      where_ = Where::Opaque;
      opaque_.clear();
      at_ = &opaque_;
    } else if (!key_->opaque && (kind == KeyKind::Unknown || kind == KeyKind::Ignored)) {
      deliver(container);
      skip_ = 1;
    } else if (!key_->opaque && container.is_array() &&
               (kind == KeyKind::SkillCodes || kind == KeyKind::SkillWords ||
                key_->meaning.key == kFormationWordsKey)) {
      inList_ = true;
      listType_ = kind == KeyKind::SkillCodes ? JsonType::Integer : JsonType::Text;
      list_.clear();
    } else {
      builder_.start(std::move(container));
    }
  }

  bool end() {
    if (builder_.active()) {
      if (builder_.end()) deliver(builder_.value());
    } else if (skip_ > 0) {
      --skip_;
    } else if (inList_) {
      inList_ = false;
      readList();
    } else if (where_ == Where::Opaque) {
      where_ = Where::Record;
      at_ = &record_;
      opaque_.moveInKeyOrder(record_.values, record_.problems, order_);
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
    record_.clear();
    at_ = &record_;
  }

  void newEntry(std::string& key) {
    // Records give their keys in the same order: the one at this place in
    // the record before is the likely one.
    const std::size_t place = record_.entries.size();
    if (place < lastKeys_.size() && lastKeys_[place]->kept == key) {
      key_ = lastKeys_[place];
    } else {
      key_ = &keyInfo(key);
      if (place < lastKeys_.size())
        lastKeys_[place] = key_;
      else
        lastKeys_.push_back(key_);
    }
    if (key_->seenIn == index_ + 1) record_.twice = true;
    key_->seenIn = index_ + 1;
    record_.startKey(key_->kept);
  }

  KeyInfo& keyInfo(const std::string& key) {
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
                                        plain, firstSlotNumber(meaning.key)})
                  .first;
    }
    return found->second;
  }

  void newMember(const std::string& name) {
    auto found = members_.find(name);
    if (found == members_.end()) {
      const KeyMeaning meaning = meaningOf(std::string(kOpaqueKey) + name, Spelling::Csv);
      const bool known = meaning.kind == KeyKind::Value && meaning.hex && !meaning.blankIsNone;
      found = members_
                  .emplace(name, MemberInfo{meaning, read_.texts.keep({name}), known,
                                            firstSlotNumber(meaning.key)})
                  .first;
    }
    member_ = &found->second;
    if (member_->seenIn == index_ + 1) opaque_.twice = true;
    member_->seenIn = index_ + 1;
    opaque_.startKey(member_->kept);
  }

  void endRecord() {
    RowEdit row{row_.place, {}};
    row.values.reserve(record_.values.size());
    record_.moveInKeyOrder(row.values, read_.problems, order_);
    read_.rows.push_back(std::move(row));
    ++index_;
  }

  // The list's items as the document that a problem shows.
  Json listDocument() const {
    Json items = Json::array();
    for (std::string_view item : list_)
      items.push_back(listType_ == JsonType::Integer ? Json::parse(item) : Json(item));
    return items;
  }

  // A list that turns out to hold more than plain items is read as a document.
  void promoteList() {
    inList_ = false;
    builder_.start(listDocument());
  }

  // The skills, their codes or the formations, every item of the type they take.
  void readList() {
    const KeyMeaning& meaning = key_->meaning;
    const std::string_view key = key_->kept;
    const std::string_view path = read_.texts.keep({row_.place, ".", key});
    auto itemPath = [&](std::size_t k) {
      char digits[24];
      const char* const end = std::to_chars(digits, digits + sizeof digits, k).ptr;
      return read_.texts.keep({path, "[", std::string_view(digits, end), "]"});
    };
    if (meaning.key == kFormationWordsKey) {
      words_.clear();
      for (std::size_t k = 0; k < list_.size(); ++k) {
        const std::string_view word = list_[k];
        if (word.empty() || word.find(' ') != std::string_view::npos) {
          problem(itemPath(k), meaning, key, quotedText(word) + " is not a formation name");
          return;
        }
        words_.append(k == 0 ? "" : " ").append(word);
      }
      keptValue(meaning, 0, key, read_.texts.keep({words_}), path);
      return;
    }
    if (list_.size() != kSkillSlots) {
      problem(path, meaning, key, listDocument().dump() + " is not an array of six");
      return;
    }
    for (int slot = 0; slot < kSkillSlots; ++slot)
      keptValue(meaning, slot, key, list_[static_cast<std::size_t>(slot)],
                itemPath(static_cast<std::size_t>(slot)));
  }

  // A value of the current key (or opaque member) that is not one that
  // goes straight into the row.
  void deliver(const Json& value) {
    std::string path(row_.place);
    path.append(".").append(key_->kept);
    if (where_ == Where::Opaque)
      readBytes(value, path.append(".").append(member_->kept));
    else if (key_->opaque)
      readOpaque(value, path);
    else
      readValue(key_->meaning, key_->kept, value, path);
  }

  void problem(std::string_view place, const KeyMeaning& meaning, std::string_view shownKey,
               const std::string& message) {
    at_->problems.push_back(fieldProblem(place, meaning.key, shownKey, message));
  }

  void add(const KeyMeaning& meaning, int slot, std::string_view key, std::string_view text,
           std::string_view place) {
    keptValue(meaning, slot, key, text, read_.texts.keep({place}));
  }
  // The same with a place in the read's texts.
  void keptValue(const KeyMeaning& meaning, int slot, std::string_view key, std::string_view text,
                 std::string_view place) {
    const int first = meaning.key == key_->meaning.key ? key_->first : firstSlotNumber(meaning.key);
    at_->values.push_back({meaning.key, slot, key, text, place, first + slot});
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
        at_->problems.push_back(path + ": unknown key " + quotedText(key));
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

  // The opaque key's value when it is not an object.
  void readOpaque(const Json& value, const std::string& path) {
    at_->problems.push_back(path + ": " + value.dump() + " is not an object of hex strings");
  }

  // One member of the opaque object that is not a string of a known key.
  void readBytes(const Json& value, const std::string& path) {
    if (!member_->known) {
      at_->problems.push_back(path + ": unknown key " + quotedText(member_->kept));
      return;
    }
    std::string_view text;
    const KeyMeaning& meaning = member_->meaning;
    if (textOf(value, JsonType::Text, meaning, meaning.key, path, text))
      add(meaning, 0, meaning.key, text, path);
  }

  const std::string& file_;
  EditsRead& read_;
  Where where_ = Where::Top;
  bool notArray_ = false;
  int skip_ = 0;  // the depth inside a value that nothing reads
  JsonValueBuilder builder_;
  std::size_t index_ = 0;  // of the record in the array
  RowEdit row_;            // the record being read: its place
  GatheredKeys record_;    // its keys' values and problems
  GatheredKeys opaque_;    // and those of its opaque object
  GatheredKeys* at_ = &record_;
  std::vector<std::size_t> order_;
  // The items of the skills, their codes or the formations while every one
  // is of the type they take.
  bool inList_ = false;
  JsonType listType_ = JsonType::Text;
  std::vector<std::string_view> list_;
  std::string words_;  // the formations' names as one text
  KeyInfo* key_ = nullptr;
  MemberInfo* member_ = nullptr;
  // Every record has the same keys: each is looked up once.
  std::unordered_map<std::string, KeyInfo> keys_;
  std::vector<KeyInfo*> lastKeys_;  // the keys of the record before, in order
  std::unordered_map<std::string, MemberInfo> members_;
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
