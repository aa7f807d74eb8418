// Reading the edits of a JSON file. A text in the form that --dump=json
// writes, whose records each go straight into their rows, is read from the
// text itself (json_form.h), as nearly every import is. Any other text
// simdjson parses into its document, which the reader walks. A record whose
// values are all of the types their keys take, with no key given twice, as
// the dump writes them, goes straight into its row; the text reader and the
// walk of the document share that path. Any other record is read again key
// by key: a value of its type goes straight in, and any other value, and one
// that a problem shows, is made an nlohmann::json document, so that the
// messages quote the same text as the dump writes. Keys are told in the
// order of their bytes, and of a key given twice the last counts, as in
// nlohmann's document. A text that simdjson refuses goes to nlohmann, whose
// words for the flaw are told; should nlohmann take it (a whole number past
// 64 bits, which its document holds as a float), its document's dump is read.
#include <simdjson.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "data/fields.h"
#include "data/formation_names.h"
#include "data/record.h"
#include "exchange/edit_keys.h"
#include "exchange/edits.h"
#include "exchange/gathered_keys.h"
#include "exchange/json_edits_detail.h"
#include "exchange/json_form.h"
#include "exchange/keys.h"
#include "exchange/names.h"
#include "exchange/record_editor.h"
#include "exchange/small_numbers.h"

namespace {

using Json = nlohmann::json;
namespace dom = simdjson::dom;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The library's words after the name of its exception.
std::string libraryWords(const std::string& what) {
  const std::size_t name = what.find("] ");
  return name == std::string::npos ? what : what.substr(name + 2);
}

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

// simdjson counts an object's members up to this, and past it tells no more.
constexpr std::size_t kManyMembers = 0xFFFFFF;

// What the reader asks of a value of simdjson's document, as it asks it of
// the text reader's (json_form.h).
JsonType jsonTypeOf(dom::element value) {
  switch (value.type()) {
    case dom::element_type::INT64:
    case dom::element_type::UINT64:
      return JsonType::Integer;
    case dom::element_type::BOOL:
      return JsonType::Boolean;
    case dom::element_type::STRING:
      return JsonType::Text;
    case dom::element_type::ARRAY:
      return JsonType::Array;
    case dom::element_type::OBJECT:
      return JsonType::Object;
    case dom::element_type::DOUBLE:
    case dom::element_type::NULL_VALUE:
      break;
  }
  return JsonType::Other;
}

// A scalar's text as a CSV cell holds it: a string's in the document, a
// number's digits in the read's texts.
std::string_view scalarText(dom::element value, TextStore& texts) {
  switch (value.type()) {
    case dom::element_type::INT64: {
      const std::int64_t number = value.get_int64().value_unsafe();
      return number >= 0 && number < std::int64_t{kSmallNumbers}
                 ? smallNumber(static_cast<std::size_t>(number))
                 : texts.keepNumber(number);
    }
    case dom::element_type::UINT64:
      return texts.keepNumber(value.get_uint64().value_unsafe());
    case dom::element_type::BOOL:
      return value.get_bool().value_unsafe() ? "true" : "false";
    case dom::element_type::STRING:
      return value.get_string().value_unsafe();
    case dom::element_type::ARRAY:
    case dom::element_type::OBJECT:
    case dom::element_type::DOUBLE:
    case dom::element_type::NULL_VALUE:
      break;
  }
  return {};
}

dom::array itemsOf(dom::element value) { return value.get_array().value_unsafe(); }
dom::object membersOf(dom::element value) { return value.get_object().value_unsafe(); }

// The place of item k of a list, after the record's: ".skills[2]".
std::string itemAfter(std::string_view after, std::size_t k) {
  return std::string(after).append("[").append(std::to_string(k)).append("]");
}

// The value as nlohmann's document would hold it.
Json documentOf(dom::element element) {
  switch (element.type()) {
    case dom::element_type::ARRAY: {
      Json items = Json::array();
      const dom::array array = element.get_array().value_unsafe();
      for (const dom::element item : array) items.push_back(documentOf(item));
      return items;
    }
    case dom::element_type::OBJECT: {
      Json members = Json::object();
      const dom::object object = element.get_object().value_unsafe();
      for (const dom::key_value_pair member : object)
        members[std::string(member.key)] = documentOf(member.value);
      return members;
    }
    case dom::element_type::INT64:
      return element.get_int64().value_unsafe();
    case dom::element_type::UINT64:
      return element.get_uint64().value_unsafe();
    case dom::element_type::DOUBLE:
      return element.get_double().value_unsafe();
    case dom::element_type::STRING:
      return std::string(element.get_string().value_unsafe());
    case dom::element_type::BOOL:
      return element.get_bool().value_unsafe();
    case dom::element_type::NULL_VALUE:
      break;
  }
  return nullptr;
}

// A key of a record as first met.
struct KeyInfo {
  KeyMeaning meaning;
  JsonType type;
  std::string_view kept;    // in the read's texts, for the values
  std::string_view dotted;  // ".war": the value's place after the record's
  // Those of the items of a list of slots: ".skills[2]".
  std::array<std::string_view, kSkillSlots> items;
  const ValueName* name;                                // of a value of the key itself, at dotted
  std::array<const ValueName*, kSkillSlots> itemNames;  // of the items
  bool opaque;
  // One value that fits goes straight into the row.
  bool plain;
  // An array whose items go straight into the row when all are of listType.
  bool list;
  JsonType listType;
  std::size_t seenIn = 0;   // 1 + the index of the last record that gave it
  std::size_t triedIn = 0;  // the same for the records tried straight
};

// A key of the opaque object as first met.
struct MemberInfo {
  KeyMeaning meaning;  // spelt as a CSV column
  std::string_view kept;
  std::string_view dotted;  // ".opaque.A0"
  bool known;
  const ValueName* name;   // of its value
  std::size_t seenIn = 0;  // 1 + the record's index
  std::size_t triedIn = 0;
};

// The bytes of a word at at, which need not be aligned.
template <class Word>
Word wordAt(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Whether the bytes of two texts of size bytes are the same, by two words
// that may overlap, each as wide as size allows.
template <class Word>
bool sameEnds(const char* a, const char* b, std::size_t size) {
  return wordAt<Word>(a) == wordAt<Word>(b) &&
         wordAt<Word>(a + size - sizeof(Word)) == wordAt<Word>(b + size - sizeof(Word));
}

// Whether a key is the one met before, compared inline: keys are short,
// and a call of memcmp for each key of each record costs more than the
// compare itself.
bool isSameKey(std::string_view key, std::string_view met) {
  const std::size_t size = key.size();
  if (size != met.size()) return false;
  const char* const a = key.data();
  const char* const b = met.data();
  if (size >= 8) return size <= 16 ? sameEnds<std::uint64_t>(a, b, size) : key == met;
  if (size >= 4) return sameEnds<std::uint32_t>(a, b, size);
  if (size >= 2) return sameEnds<std::uint16_t>(a, b, size);
  return size == 0 || *a == *b;
}

// What each key of an object means, worked out when it is first met.
// Records give their keys in the same order: the key that came after the
// one before, when last met, is tried first, so that a key that one record
// has and the next lacks costs only the look-up of the key after it.
template <class Info>
class KeyTable {
 public:
  // The key at place in its object (0 for its first); make() gives the
  // Info of a key not met before.
  template <class Make>
  Info& at(std::string_view key, std::size_t place, Make make) {
    Entry*& expected = place == 0 ? first_ : before_->after;
    if (expected == nullptr || !isSameKey(key, expected->info.kept)) expected = &lookUp(key, make);
    before_ = expected;
    return expected->info;
  }

 private:
  struct Entry {
    Info info;
    Entry* after = nullptr;  // the key after it when last met
  };

  // Kept out of the record read straight, which has everything else inline.
  template <class Make>
  [[gnu::noinline]] Entry& lookUp(std::string_view key, Make make) {
    auto found = all_.find(std::string(key));
    if (found == all_.end()) found = all_.emplace(std::string(key), Entry{make()}).first;
    return found->second;
  }

  std::unordered_map<std::string, Entry> all_;
  Entry* first_ = nullptr;   // the first key of the object before
  Entry* before_ = nullptr;  // the key met last
};

// The records of simdjson's document, or of the text reader, turned into rows.
class JsonEditsReader {
 public:
  JsonEditsReader(const std::string& fileName, EditsRead& read) : file_(fileName), read_(read) {}

  // False when the document is not an array.
  bool readRecords(dom::element top) {
    dom::array records;
    if (top.get_array().get(records) != simdjson::SUCCESS) return false;
    for (const dom::element record : records) {
      dom::object fields;
      if (record.get_object().get(fields) != simdjson::SUCCESS)
        read_.problems.push_back(file_ + ":$[" + std::to_string(index_) +
                                 "]: a record is an object of fields");
      else
        readRecord(fields);
      ++index_;
    }
    return true;
  }

  // A record of the text reader: false when it does not go straight into
  // its row, and the text is to be read by simdjson.
  bool readFormRecord(FormMembers fields) {
    startRecord();
    std::span<const GivenValue> values;
    if (!readRecordStraight(fields, values)) return false;
    read_.rows.push_back({place_, read_.keepValues(values)});
    ++index_;
    return true;
  }

 private:
  void startRecord() {
    place_ = read_.texts.keep({file_, ":$[", read_.texts.keepNumber(index_), "]"});
    rowPlace_ = read_.keepRowPlace(place_);
  }

  void readRecord(dom::object fields) {
    startRecord();
    std::span<const GivenValue> values;
    if (!readRecordStraight(fields, values)) {
      keyByKey_.clear();
      readRecordKeyByKey(fields, keyByKey_);
      values = keyByKey_;
    }
    read_.rows.push_back({place_, read_.keepValues(values)});
  }

  // A record whose values are each of the type its key takes, straight
  // into the row: then there is no problem, and with no key given twice
  // the values are in the order that readRecordKeyByKey would put them in.
  // False, with values to drop, on anything else. All that it calls is
  // inline in it: it reads nearly every value of an import, and a call of
  // one of simdjson's accessors costs as much as what the accessor does.
  // Members: simdjson's dom::object or the text reader's FormMembers.
  template <class Members>
  [[gnu::flatten]] bool readRecordStraight(Members fields, std::span<const GivenValue>& values) {
    // Room for six values of each key; the opaque object makes its own.
    const std::size_t keys = fields.size();
    if (keys >= kManyMembers) return false;
    GivenValue* out = roomFor(0, keys * kSkillSlots);
    std::size_t count = 0;
    for (const auto field : fields) {
      KeyInfo& info = keys_.at(field.key, count++, [&] { return keyInfo(field.key); });
      if (info.triedIn == index_ + 1) return false;
      info.triedIn = index_ + 1;
      out = info.opaque ? readOpaqueStraight(field.value, out, keys * kSkillSlots)
                        : readStraight(info, field.value, out);
      if (out == nullptr) return false;
    }
    values = {straight_.data(), out};
    return true;
  }

  // Where count more values go in straight_ after the first used.
  GivenValue* roomFor(std::size_t used, std::size_t count) {
    if (straight_.size() < used + count) straight_.resize(2 * (used + count));
    return straight_.data() + used;
  }

  // The opaque object's members at out in straight_, with room for
  // roomAfter more values after them.
  template <class Value>
  GivenValue* readOpaqueStraight(Value value, GivenValue* out, std::size_t roomAfter) {
    if (jsonTypeOf(value) != JsonType::Object) return nullptr;
    const auto members = membersOf(value);
    const std::size_t room = members.size();
    if (room >= kManyMembers) return nullptr;
    out = roomFor(static_cast<std::size_t>(out - straight_.data()), room + roomAfter);
    std::size_t count = 0;
    for (const auto member : members) {
      MemberInfo& info = memberAt(member.key, count++);
      if (info.triedIn == index_ + 1 || !info.known || jsonTypeOf(member.value) != JsonType::Text)
        return nullptr;
      info.triedIn = index_ + 1;
      *out++ = {scalarText(member.value, read_.texts), rowPlace_, info.name};
    }
    return out;
  }

  // Any record: its values and problems gathered key by key, and told in
  // the order of the keys' bytes.
  void readRecordKeyByKey(dom::object fields, std::vector<GivenValue>& values) {
    record_.clear();
    at_ = &record_;
    std::size_t count = 0;
    for (const dom::key_value_pair field : fields) {
      newEntry(field.key, count++);
      readEntry(field.value);
    }
    record_.moveInKeyOrder(values, read_.problems, order_);
  }

  void newEntry(std::string_view key, std::size_t place) {
    key_ = &keys_.at(key, place, [&] { return keyInfo(key); });
    if (key_->seenIn == index_ + 1) record_.twice = true;
    key_->seenIn = index_ + 1;
    record_.startKey(key_->kept);
  }

  KeyInfo keyInfo(std::string_view key) {
    const KeyMeaning meaning = meaningOf(key, Spelling::Json);
    const KeyKind kind = meaning.kind;
    const bool opaque = key == kOpaqueKey;
    const bool formations = meaning.key == kFormationWordsKey;
    const bool plain =
        !opaque && !formations &&
        (kind == KeyKind::Row || kind == KeyKind::Value || kind == KeyKind::SkillWord);
    const bool list =
        !opaque && (kind == KeyKind::SkillCodes || kind == KeyKind::SkillWords || formations);
    const JsonType listType = kind == KeyKind::SkillCodes ? JsonType::Integer : JsonType::Text;
    const std::string_view kept = read_.texts.keep({key});
    const std::string_view dotted = read_.texts.keep({".", key});
    const int first = firstSlotNumber(meaning.key);
    std::array<std::string_view, kSkillSlots> items;
    std::array<const ValueName*, kSkillSlots> itemNames{};
    for (std::size_t slot = 0; slot < items.size(); ++slot) {
      const char digit = static_cast<char>('0' + slot);
      items[slot] = read_.texts.keep({dotted, "[", std::string_view(&digit, 1), "]"});
      const int number = static_cast<int>(slot);
      itemNames[slot] = read_.keepName({meaning.key, kept, items[slot], number, first + number});
    }
    const ValueName* name = read_.keepName({meaning.key, kept, dotted, 0, first});
    return {meaning,   typeOf(meaning), kept,  dotted, items,   name,
            itemNames, opaque,          plain, list,   listType};
  }

  void readEntry(dom::element value) {
    if (key_->opaque) {
      dom::object members;
      if (value.get_object().get(members) == simdjson::SUCCESS)
        readOpaqueObject(members);
      else
        at_->problems.push_back(placeOf(key_->dotted) + ": " + documentOf(value).dump() +
                                " is not an object of hex strings");
      return;
    }
    std::array<GivenValue, kSkillSlots> given;
    if (const GivenValue* end = readStraight(*key_, value, given.data())) {
      at_->values.insert(at_->values.end(), given.begin(), given.begin() + (end - given.data()));
      return;
    }
    readValue(key_->meaning, key_->kept, documentOf(value), key_->dotted);
  }

  // A value that is of the type its key takes (of a list, every item, and
  // each of the formations a name) into out, which has room for six: the
  // end of what it gave. Null for any other, which readValue tells about.
  template <class Value>
  GivenValue* readStraight(const KeyInfo& info, Value value, GivenValue* out) {
    if (info.plain) {
      std::string_view text;
      if (!textHere(value, info.type, text)) return nullptr;
      if (!(info.meaning.blankIsNone && text.empty())) *out++ = {text, rowPlace_, info.name};
      return out;
    }
    if (info.list)
      return jsonTypeOf(value) == JsonType::Array ? readList(info, itemsOf(value), out) : nullptr;
    return info.meaning.kind == KeyKind::Ignored ? out : nullptr;
  }

  // The value's text when it is of the type, as a CSV cell would hold it.
  template <class Value>
  bool textHere(Value value, JsonType type, std::string_view& text) {
    if (jsonTypeOf(value) != type) return false;
    text = scalarText(value, read_.texts);
    return true;
  }

  // The whole place of a part of the record, for a message.
  std::string placeOf(std::string_view after) const { return ValuePlace{place_, after}.text(); }

  // The six slots of the skills or their codes, or the formations.
  template <class Items>
  GivenValue* readList(const KeyInfo& info, Items items, GivenValue* out) {
    if (info.meaning.key == kFormationWordsKey) return readFormations(info, items, out);
    if (items.size() != kSkillSlots) return nullptr;
    const ValueName* const* name = info.itemNames.data();
    for (const auto item : items) {
      std::string_view text;
      if (!textHere(item, info.listType, text)) return nullptr;
      *out++ = {text, rowPlace_, *name++};
    }
    return out;
  }

  template <class Items>
  GivenValue* readFormations(const KeyInfo& info, Items items, GivenValue* out) {
    // As many as there are formations; more are read key by key.
    std::array<std::string_view, kFormationCount> names;
    std::size_t count = 0;
    for (const auto item : items) {
      if (count == names.size() || !textHere(item, JsonType::Text, names[count]) ||
          !isFormationName(names[count]))
        return nullptr;
      ++count;
    }
    *out++ = {read_.texts.keepWords({names.data(), count}), rowPlace_, info.name};
    return out;
  }

  static bool isFormationName(std::string_view word) {
    return !word.empty() && word.find(' ') == std::string_view::npos;
  }

  // Item k of the formations onto words_, or false after its problem: the
  // names are given on as one text of words.
  bool addFormationWord(std::string_view word, std::size_t k, const KeyMeaning& meaning,
                        std::string_view key, std::string_view after) {
    if (!isFormationName(word)) {
      problem(itemAfter(after, k), meaning, key, quotedText(word) + " is not a formation name");
      return false;
    }
    if (k != 0) words_ += ' ';
    words_ += word;
    return true;
  }

  void readOpaqueObject(dom::object members) {
    opaque_.clear();
    at_ = &opaque_;
    std::size_t count = 0;
    for (const dom::key_value_pair member : members) {
      newMember(member.key, count++);
      if (member_->known && member.value.is_string()) {
        keptValue(member_->name, member.value.get_string().value_unsafe());
      } else {
        readBytes(documentOf(member.value));
      }
    }
    at_ = &record_;
    opaque_.moveInKeyOrder(record_.values, record_.problems, order_);
  }

  MemberInfo& memberAt(std::string_view name, std::size_t place) {
    return members_.at(name, place, [&] {
      const KeyMeaning meaning = meaningOf(std::string(kOpaqueKey).append(name), Spelling::Csv);
      const bool known = meaning.kind == KeyKind::Value && meaning.hex && !meaning.blankIsNone;
      const std::string_view dotted = read_.texts.keep({".", kOpaqueKey, ".", name});
      return MemberInfo{
          meaning, read_.texts.keep({name}), dotted, known,
          read_.keepName({meaning.key, meaning.key, dotted, 0, firstSlotNumber(meaning.key)})};
    });
  }

  void newMember(std::string_view name, std::size_t place) {
    member_ = &memberAt(name, place);
    if (member_->seenIn == index_ + 1) opaque_.twice = true;
    member_->seenIn = index_ + 1;
    opaque_.startKey(member_->kept);
  }

  // after: the place's part after the record's.
  void problem(std::string_view after, const KeyMeaning& meaning, std::string_view shownKey,
               const std::string& message) {
    at_->problems.push_back(fieldProblem({place_, after}, meaning.key, shownKey, message));
  }

  // A value under a name of the key tables.
  void keptValue(const ValueName* name, std::string_view text) {
    at_->values.push_back({text, rowPlace_, name});
  }

  // The value as a CSV cell would hold it, or false after a problem.
  bool textOf(const Json& value, JsonType type, const KeyMeaning& meaning, std::string_view key,
              std::string_view after, std::string_view& text) {
    const bool fits = (type == JsonType::Integer && value.is_number_integer()) ||
                      (type == JsonType::Boolean && value.is_boolean()) ||
                      (type == JsonType::Text && value.is_string());
    if (!fits) {
      const char* wanted = type == JsonType::Integer   ? "a whole number"
                           : type == JsonType::Boolean ? "true or false"
                                                       : "a string";
      problem(after, meaning, key, value.dump() + " is not " + wanted);
      return false;
    }
    if (value.is_string())
      text = read_.texts.keep({value.get_ref<const std::string&>()});
    else if (value.is_boolean())
      text = value.get<bool>() ? "true" : "false";
    else if (value.is_number_unsigned())
      text = read_.texts.keepNumber(value.get<std::uint64_t>());
    else
      text = read_.texts.keepNumber(value.get<std::int64_t>());
    return true;
  }

  // A value of the key met last, other than one read straight; after is the
  // key's own place after the record's, kept in the key table.
  void readValue(const KeyMeaning& meaning, std::string_view key, const Json& value,
                 std::string_view after) {
    switch (meaning.kind) {
      case KeyKind::Unknown:
        at_->problems.push_back(placeOf(after) + ": unknown key " + quotedText(key));
        return;
      case KeyKind::Ignored:
        return;
      case KeyKind::SkillCodes:
      case KeyKind::SkillWords:
        readSlots(meaning, key, value, after);
        return;
      case KeyKind::Row:
      case KeyKind::Value:
      case KeyKind::SkillWord:
        break;
    }
    if (meaning.key == kFormationWordsKey) {
      readWordList(meaning, key, value, after);
      return;
    }
    std::string_view text;
    if (!textOf(value, typeOf(meaning), meaning, key, after, text)) return;
    if (meaning.blankIsNone && text.empty()) return;
    keptValue(key_->name, text);
  }

  void readSlots(const KeyMeaning& meaning, std::string_view key, const Json& value,
                 std::string_view after) {
    if (!value.is_array() || value.size() != kSkillSlots) {
      problem(after, meaning, key, value.dump() + " is not an array of six");
      return;
    }
    const JsonType type = meaning.kind == KeyKind::SkillCodes ? JsonType::Integer : JsonType::Text;
    for (std::size_t slot = 0; slot < kSkillSlots; ++slot) {
      const std::string_view slotAfter = key_->items[slot];
      std::string_view text;
      if (textOf(value[slot], type, meaning, key, slotAfter, text))
        keptValue(key_->itemNames[slot], text);
    }
  }

  // The formations: an array of names, given on as one text of words.
  void readWordList(const KeyMeaning& meaning, std::string_view key, const Json& value,
                    std::string_view after) {
    if (!value.is_array()) {
      problem(after, meaning, key, value.dump() + " is not an array of names");
      return;
    }
    words_.clear();
    for (std::size_t k = 0; k < value.size(); ++k) {
      std::string_view word;
      if (!textOf(value[k], JsonType::Text, meaning, key, itemAfter(after, k), word) ||
          !addFormationWord(word, k, meaning, key, after))
        return;
    }
    keptValue(key_->name, read_.texts.keep({words_}));
  }

  // One member of the opaque object that is not a string of a known key.
  void readBytes(const Json& value) {
    const std::string_view after = member_->dotted;
    if (!member_->known) {
      at_->problems.push_back(placeOf(after) + ": unknown key " + quotedText(member_->kept));
      return;
    }
    std::string_view text;
    const KeyMeaning& meaning = member_->meaning;
    if (textOf(value, JsonType::Text, meaning, meaning.key, after, text))
      keptValue(member_->name, text);
  }

  const std::string& file_;
  EditsRead& read_;
  std::size_t index_ = 0;                       // of the record in the array
  std::string_view place_;                      // the record's: FILE:$[3]
  const std::string_view* rowPlace_ = nullptr;  // the same, where the values point
  GatheredKeys record_;                         // its keys' values and problems
  GatheredKeys opaque_;                         // and those of its opaque object
  GatheredKeys* at_ = &record_;
  std::vector<std::size_t> order_;
  std::string words_;  // the formations' names as one text
  KeyInfo* key_ = nullptr;
  MemberInfo* member_ = nullptr;
  // Every record has the same keys: each is looked up once.
  KeyTable<KeyInfo> keys_;
  KeyTable<MemberInfo> members_;
  std::vector<GivenValue> straight_;  // a record's values read straight
  std::vector<GivenValue> keyByKey_;  // or key by key
};

static_assert(kJsonTextRoom >= simdjson::SIMDJSON_PADDING);

// simdjson's document of the text, or its error; a text without room after
// it is parsed from a copy with room.
simdjson::error_code parse(dom::parser& parser, std::string_view text, bool roomy,
                           dom::element& top) {
  const simdjson::error_code error = parser.parse(text.data(), text.size(), !roomy).get(top);
  if (error != simdjson::DEPTH_ERROR) return error;
  // Nesting as deep as the text allows, as nlohmann takes it. The room for
  // it costs more than the parse of a dump, so only such a text pays it.
  if (const simdjson::error_code failed = parser.allocate(text.size(), text.size() / 2 + 1))
    return failed;
  return parser.parse(text.data(), text.size(), !roomy).get(top);
}

}  // namespace

bool readJsonFormEdits(std::string_view text, const std::string& fileName, EditsRead& read) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  JsonFormText form(text, read.texts);
  JsonEditsReader reader(fileName, read);
  for (;;) {
    switch (form.next()) {
      case JsonFormText::Next::Record:
        if (!reader.readFormRecord(form.record())) return false;
        break;
      case JsonFormText::Next::End:
        return true;
      case JsonFormText::Next::OutOfForm:
        return false;
    }
  }
}

EditsRead readJsonDocumentEdits(std::string_view text, const std::string& fileName,
                                std::size_t roomAfter) {
  EditsRead read;
  // The values' strings are views into the parser's document.
  const auto parser = std::make_shared<dom::parser>();
  read.document = parser;
  dom::element top;
  std::string_view body = text;
  if (body.starts_with(kByteOrderMark)) body.remove_prefix(kByteOrderMark.size());
  simdjson::error_code error = parse(*parser, body, roomAfter >= kJsonTextRoom, top);
  if (error != simdjson::SUCCESS) {
    Json document;
    try {
      document = Json::parse(text);
    } catch (const Json::parse_error& flaw) {
      read.problems.push_back(fileName + ":" + std::to_string(lineOf(text, flaw.byte - 1)) +
                              ": not valid JSON: " + parseProblem(flaw.what()));
      return read;
    } catch (const Json::out_of_range& flaw) {
      // A number past a float's range, which nlohmann tells without its place.
      read.problems.push_back(fileName + ": not valid JSON: " + libraryWords(flaw.what()));
      return read;
    }
    error = parse(*parser, document.dump(), false, top);
  }
  if (error != simdjson::SUCCESS) {
    read.problems.push_back(fileName + ":1: not valid JSON: " + simdjson::error_message(error));
    return read;
  }
  JsonEditsReader reader(fileName, read);
  if (!reader.readRecords(top)) {
    read.rows.clear();
    read.problems.clear();
    read.problems.push_back(fileName + ": not an array of records as --dump=json writes");
  }
  return read;
}

EditsRead readJsonEdits(std::string_view text, const std::string& fileName, std::size_t roomAfter) {
  {
    EditsRead read;
    if (readJsonFormEdits(text, fileName, read)) return read;
  }
  return readJsonDocumentEdits(text, fileName, roomAfter);
}
