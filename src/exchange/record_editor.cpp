// Checking and applying one record's values.
#include "exchange/record_editor.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "data/formation_names.h"
#include "exchange/changes.h"
#include "exchange/keys.h"
#include "exchange/names.h"
#include "exchange/words.h"

namespace {

constexpr int kFormationMask = kFormationBitsRange.high;
constexpr std::uint8_t kSexCodeLowBits = 0x3F;
constexpr char kChangeBoth[] = "; change both, or give one of them";
// Once per record put in use, after the first problem of a value it keeps.
constexpr char kNewRecord[] =
    "; a new record must hold values the editor accepts in every field, given or not";

// The row's keys, numbered first, one slot each.
constexpr std::string_view kRowKeys[] = {kSideKey, kNumberKey, kEmptyKey};

// Every key that a value can be given under, each slot numbered: the row's
// keys, the fields' keys and their other keys.
struct KeyNumbers {
  // The map holds views, not copies, so the texts of the keys must live as long as the program
  // uses the numbers.
  std::unordered_map<std::string_view, int> first;  // the number of slot 0
  // By the field's place in recordFields(): its key's and its other key's.
  std::vector<int> ofKey, ofOtherKey;
  int count = 0;
  // Gives the key a run of numbers, one per slot, and returns the first: with count at 3, a key of
  // six slots gets 3 to 8 and count becomes 9.
  int add(std::string_view key, int slots) {
    first.emplace(key, count);
    count += slots;
    return count - slots;
  }
};

const KeyNumbers& keyNumbers() {
  static const KeyNumbers numbers = [] {
    KeyNumbers all;
    for (std::string_view key : kRowKeys) all.add(key, 1);
    for (const RecordField& field : recordFields()) {
      all.ofKey.push_back(all.add(field.key, field.slots));
      all.ofOtherKey.push_back(field.otherKey.empty() ? -1 : all.add(field.otherKey, field.slots));
    }
    return all;
  }();
  return numbers;
}

// The number of a key's slot among all keys' slots.
std::size_t slotNumber(int first, int slot) {
  return static_cast<std::size_t>(first) + static_cast<std::size_t>(slot);
}

// Works by address: the field must be an element of recordFields() itself, as a copy would give a
// meaningless distance.
std::size_t placeOf(const RecordField& field) {
  return static_cast<std::size_t>(&field - recordFields().data());
}

// A value given and how its check went: at is set when it was given, value
// when it was taken.
struct Checked {
  // Three states follow: at null means not given; at set without a value means refused, with the
  // problem already noted; both set means taken.
  const GivenValue* at = nullptr;
  std::optional<int> value;
};

std::string rangeText(const RecordField& field) {
  auto one = [](ValueRange range) {
    return range.low == range.high
               ? std::to_string(range.low)
               : std::to_string(range.low) + " to " + std::to_string(range.high);
  };
  // A second range whose low is above its high stands for none. Ranges 0 to 5 and 255 to 255 read
  // "0 to 5 or 255".
  const ValueRange second = field.accepted[1];
  return one(field.accepted[0]) + (second.low <= second.high ? " or " + one(second) : "");
}

// The face and the parent's face, looked up once: number and bank go together.
struct FaceFields {
  const RecordField& faceNo = *findRecordField("faceNo");
  const RecordField& faceBank = *findRecordField("faceBank");
  const RecordField& parentFaceNo = *findRecordField("parentFaceNo");
  const RecordField& parentFaceBank = *findRecordField("parentFaceBank");
  bool holds(const RecordField& field) const {
    return &field == &faceNo || &field == &faceBank || &field == &parentFaceNo ||
           &field == &parentFaceBank;
  }
};

const FaceFields& faceFields() {
  static const FaceFields fields;
  return fields;
}

class RecordEditor {
 public:
  RecordEditor(const CharacterRecord& old, const Given& given, Sink& sink, bool putInUse)
      : old_(old), record_(old), given_(given), sink_(sink), putInUse_(putInUse) {}

  CharacterRecord apply() {
    for (const RecordField& field : recordFields())
      if (field.kind == FieldKind::Name) applyName(field);
    // A row that leaves the entry without a name is told that alone.
    strict_ = putInUse_ && !isEmptyRecord(record_);
    const FaceFields& faces = faceFields();
    for (const RecordField& field : recordFields()) {
      if (field.kind == FieldKind::Name) continue;
      if (field.kind == FieldKind::Hex)
        applyHex(field);
      else if (field.otherKey == kSexWordKey)
        applySex(field);
      else if (field.otherKey == kSkillWordsKey)
        for (int slot = 0; slot < field.slots; ++slot) applySkill(field, slot);
      else if (field.otherKey == kFormationWordsKey)
        applyFormations(field);
      else if (!faces.holds(field))
        applyNumber(field);
    }
    const bool faceChanged = applyFace();
    const bool parentChanged = applyParent();
    if (strict_) checkKept();
    if (asksPair(faceChanged, faces.faceNo, faces.faceBank) &&
        record_.faceBank != faceBankOf(record_.faceNo)) {
      const GivenValue* bank = given_.find(faces.faceBank);
      tell(bank != nullptr ? bank : given_.find(faces.faceNo), faces.faceBank,
           std::to_string(record_.faceBank) + " is not the bank of face " +
               std::to_string(record_.faceNo) + " (" + std::to_string(faceBankOf(record_.faceNo)) +
               ")",
           !faceChanged);
    }
    // A parent that changed is checked against the faces in use once every
    // record is in place, and so is that of a record put in use.
    if (asksPair(parentChanged, faces.parentFaceNo, faces.parentFaceBank)) {
      const GivenValue* face = given_.find(faces.parentFaceNo);
      sink_.parents.push_back({sink_.row, sink_.place, sink_.side, record_.parentFaceNo,
                               record_.parentFaceBank,
                               face != nullptr ? face : given_.find(faces.parentFaceBank),
                               !parentChanged && takeHint() ? kNewRecord : ""});
    }
    return record_;
  }

 private:
  // A record in use keeps a value it holds; one put in use is held to every
  // range.
  Checked check(const RecordField& field, int slot = 0) {
    Checked checked{given_.find(field, slot), std::nullopt};
    if (checked.at == nullptr) return checked;
    const std::optional<long long> value = wholeNumber(checked.at->text);
    const bool kept = value && *value == field.get(old_, slot);
    if (!value) {
      tell(checked.at, field, quotedText(checked.at->text) + " is not a whole number");
    } else if ((strict_ || !kept) && !acceptsValue(field, *value)) {
      tell(checked.at, field,
           std::string(checked.at->text) + " is out of range (" + rangeText(field) + ")", kept);
    } else {
      checked.value = static_cast<int>(*value);
    }
    return checked;
  }

  bool accepted(const RecordField& field, int slot = 0) const {
    return acceptsValue(field, field.get(record_, slot));
  }

  // True the first time a problem of a record put in use comes from a value
  // that it keeps from its empty entry, which the message then says.
  bool takeHint() {
    if (!strict_ || hinted_) return false;
    hinted_ = true;
    return true;
  }

  void tell(const GivenValue* at, const RecordField& field, std::string message,
            bool kept = false) {
    if (kept && takeHint()) message += kNewRecord;
    sink_.problem(at, field.key, message);
  }

  // The numbers that a record put in use keeps from its empty entry, which
  // the row does not give, must be ones the editor accepts too.
  void checkKept() {
    for (const RecordField& field : recordFields())
      for (int slot = 0; field.kind == FieldKind::Number && slot < field.slots; ++slot)
        if (given_.find(field, slot) == nullptr && !accepted(field, slot))
          tell(nullptr, field,
               std::to_string(field.get(record_, slot)) + " is out of range (" + rangeText(field) +
                   ")",
               true);
  }

  void applyNumber(const RecordField& field) {
    // Without a value, because none was given or it was refused, the field keeps what it has.
    if (const Checked checked = check(field); checked.value) field.set(record_, 0, *checked.value);
  }

  void applyName(const RecordField& field) {
    const GivenValue* text = given_.find(field);
    const GivenValue* hex = given_.findOther(field);
    const std::span<std::uint8_t> bytes = field.bytes(record_);
    if (hex != nullptr) {
      if (!parseHex(hex->text, bytes)) {
        sink_.problem(*hex, quotedText(hex->text) + " is not " + std::to_string(bytes.size()) +
                                " bytes in hex");
        return;
      }
      // The bytes win; a text beside them must be what they show.
      if (text != nullptr && !decodesTo(bytes, text->text))
        sink_.problem(*text, quotedText(text->text) + " is not what " +
                                 std::string(field.otherKey) + " shows (" +
                                 quotedText(decodeName(bytes)) + ")" + kChangeBoth);
    } else if (text != nullptr && !decodesTo(fieldBytes(field, old_), text->text)) {
      const EncodedName encoded = encodeName(text->text, field.checkName, bytes.size());
      if (!encoded.problem.empty())
        sink_.problem(*text, encoded.problem);
      else
        std::copy(encoded.bytes.begin(), encoded.bytes.end(), bytes.begin());
    }
  }

  void applyHex(const RecordField& field) {
    const GivenValue* hex = given_.find(field);
    if (hex == nullptr) return;
    const std::span<std::uint8_t> bytes = field.bytes(record_);
    if (!parseHex(hex->text, bytes))
      sink_.problem(*hex, quotedText(hex->text) + " is not " + std::to_string(bytes.size()) +
                              (bytes.size() == 1 ? " byte" : " bytes") + " in hex");
  }

  // The words of a code, given alone, change the code only when they say
  // something else than it does now, or when it is one that a record put in
  // use cannot keep.
  bool keepsCode(const RecordField& field) const { return !strict_ || accepted(field); }

  void applySex(const RecordField& field) {
    const Checked code = check(field);
    const GivenValue* word = given_.findOther(field);
    std::optional<bool> female;
    if (word != nullptr) {
      if (word->text == kFemaleWord || word->text == kMaleWord)
        female = word->text == kFemaleWord;
      else
        sink_.problem(*word,
                      quotedText(word->text) + " is neither " + kMaleWord + " nor " + kFemaleWord);
    }
    if (code.at != nullptr) {
      if (!code.value) return;
      if (female && *female != ((*code.value & kFemaleBit) != 0))
        sink_.problem(*word, quotedText(word->text) + " is not what sexCode gives (" +
                                 shownCode(field, *code.value) + ")" + kChangeBoth);
      field.set(record_, 0, *code.value);
    } else if (female && (*female != ((old_.sexCode & kFemaleBit) != 0) || !keepsCode(field))) {
      // The sex editor draws the low bits anew; the import keeps them.
      const int low = (old_.sexCode & kSexCodeLowBits) != 0 ? old_.sexCode & kSexCodeLowBits
                                                            : kSexCodeLowRange.low;
      field.set(record_, 0, (*female ? kFemaleBit : 0) | low);
    }
  }

  void applySkill(const RecordField& field, int slot) {
    const Checked code = check(field, slot);
    const GivenValue* name = given_.findOther(field, slot);
    // The name of the code given, or of the record's, asks no look-up and
    // changes nothing.
    if (name != nullptr &&
        name->text == skillWord(code.value ? *code.value : field.get(old_, slot)))
      name = nullptr;
    int named = -1;
    if (name != nullptr && (named = skillCodeOf(name->text)) < 0)
      sink_.problem(*name, quotedText(name->text) + " is not a skill name");
    if (code.at != nullptr) {
      if (!code.value) return;
      if (named >= 0 && skillWord(*code.value) != name->text)
        sink_.problem(*name, quotedText(name->text) + " is not what skillCodes gives (" +
                                 shownCode(field, *code.value, slot) + ")" + kChangeBoth);
      field.set(record_, slot, *code.value);
    } else if (named >= 0 && name->text != skillWord(field.get(old_, slot))) {
      field.set(record_, slot, named);
    }
  }

  void applyFormations(const RecordField& field) {
    const Checked code = check(field);
    const GivenValue* names = given_.findOther(field);
    std::optional<int> named;
    if (names != nullptr) {
      named = 0;
      // Names in bit order, as the dump writes them, are tried against the
      // bits of the code first, which spares the look-up.
      const int expected = code.value ? *code.value : old_.formations;
      int next = 0;
      std::size_t at = 0;
      for (std::string_view word = nextWord(names->text, at); !word.empty();
           word = nextWord(names->text, at)) {
        while (next < kFormationCount && (expected & (1 << next)) == 0) ++next;
        const int bit =
            next < kFormationCount && word == kFormationNames[next] ? next : formationBitOf(word);
        if (bit < 0) {
          sink_.problem(*names, quotedText(word) + " is not a formation name");
          named.reset();
          break;
        }
        *named |= 1 << bit;
        next = bit + 1;
      }
    }
    if (code.at != nullptr) {
      if (!code.value) return;
      if (named && *named != (*code.value & kFormationMask))
        sink_.problem(*names, quotedText(names->text) + " is not what formationBits gives (" +
                                  shownCode(field, *code.value) + ")" + kChangeBoth);
      field.set(record_, 0, *code.value);
    } else if (named && (*named != (old_.formations & kFormationMask) || !keepsCode(field))) {
      // As the formation menu does, the names replace the whole set.
      field.set(record_, 0, *named);
    }
  }

  // Whether a face and bank that changed, or those of a record put in use,
  // are to be checked: of the latter, one out of range is told as such.
  bool asksPair(bool changed, const RecordField& number, const RecordField& bank) const {
    return strict_ ? accepted(number) && accepted(bank) : changed;
  }

  // The bank follows the face, as the face editor sets it, unless a bank
  // other than the record's is given. True when either changed: the two
  // must then belong together.
  bool applyFace() {
    const FaceFields& faces = faceFields();
    const Checked face = check(faces.faceNo);
    const Checked bank = check(faces.faceBank);
    const bool bankChanged = bank.value && *bank.value != old_.faceBank;
    if (face.value) record_.faceNo = static_cast<std::uint8_t>(*face.value);
    if (bankChanged) record_.faceBank = static_cast<std::uint8_t>(*bank.value);
    if (record_.faceNo != old_.faceNo && !bankChanged)
      record_.faceBank = faceBankOf(record_.faceNo);
    return record_.faceNo != old_.faceNo || record_.faceBank != old_.faceBank;
  }

  // Likewise the parent's bank; true when the parent changed.
  bool applyParent() {
    const Checked face = check(faceFields().parentFaceNo);
    const Checked bank = check(faceFields().parentFaceBank);
    const bool bankChanged = bank.value && *bank.value != old_.parentFaceBank;
    if (face.value) record_.parentFaceNo = static_cast<std::uint8_t>(*face.value);
    if (bankChanged) record_.parentFaceBank = static_cast<std::uint8_t>(*bank.value);
    if (record_.parentFaceNo != old_.parentFaceNo && !bankChanged)
      record_.parentFaceBank =
          record_.parentFaceNo == kNoParent ? kNoParent : faceBankOf(record_.parentFaceNo);
    return record_.parentFaceNo != old_.parentFaceNo ||
           record_.parentFaceBank != old_.parentFaceBank;
  }

  // Puts the code into an empty record and has it shown from there, so that a message words it
  // just as shownValue does for a real one.
  static std::string shownCode(const RecordField& field, int value, int slot = 0) {
    CharacterRecord scratch{};
    field.set(scratch, slot, value);
    return shownValue(field, scratch, slot);
  }

  const CharacterRecord& old_;
  CharacterRecord record_;
  const Given& given_;
  Sink& sink_;
  const bool putInUse_;
  bool strict_ = false;  // put in use, and given a name
  bool hinted_ = false;
};

}  // namespace

Given::Given()
    : values_(static_cast<std::size_t>(keyNumbers().count), nullptr),
      ofKey_(keyNumbers().ofKey.data()),
      ofOtherKey_(keyNumbers().ofOtherKey.data()) {}

void Given::clear() { std::fill(values_.begin(), values_.end(), nullptr); }

void Given::add(const GivenValue& value) {
  values_[static_cast<std::size_t>(value.number())] = &value;
}

int firstSlotNumber(std::string_view key) {
  const auto& first = keyNumbers().first;
  const auto found = first.find(key);
  return found == first.end() ? -1 : found->second;
}

RowKeys rowKeysOf(const RowEdit& row) {
  RowKeys keys;
  addRowKeys(keys, row.values);
  return keys;
}

void addRowKeys(RowKeys& keys, std::span<const GivenValue> values) {
  // The row's keys are numbered first, one slot each, in RowKeys' order.
  static_assert(kRowKeys[0] == kSideKey && kRowKeys[1] == kNumberKey && kRowKeys[2] == kEmptyKey);
  std::array<const GivenValue*, std::size(kRowKeys)> found{keys.side, keys.number, keys.empty};
  for (const GivenValue& value : values)
    if (const auto number = static_cast<std::size_t>(value.number()); number < found.size())
      found[number] = &value;
  keys = {found[0], found[1], found[2]};
}

const GivenValue* Given::find(const RecordField& field, int slot) const {
  return values_[slotNumber(ofKey_[placeOf(field)], slot)];
}

const GivenValue* Given::findOther(const RecordField& field, int slot) const {
  return values_[slotNumber(ofOtherKey_[placeOf(field)], slot)];
}

void Sink::problem(const GivenValue& value, const std::string& message) {
  problem(fieldProblem(value.place(), value.key(), value.shownKey(), message));
}

void Sink::problem(const GivenValue* value, std::string_view key, const std::string& message) {
  if (value != nullptr)
    problem(*value, message);
  else
    problem(fieldProblem({place, {}}, key, key, message));
}

CharacterRecord editRecord(const CharacterRecord& old, const Given& given, Sink& sink,
                           bool putInUse) {
  return RecordEditor(old, given, sink, putInUse).apply();
}
