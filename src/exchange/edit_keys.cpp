// Key meanings.
#include "exchange/edit_keys.h"

#include "data/fields.h"
#include "exchange/keys.h"

namespace {

// Finds the field that has key as either of its two names; the first match in table order wins.
// The pointer leads into the field table, and null means that no field has the name.
const RecordField* fieldOf(std::string_view key) {
  for (const RecordField& field : recordFields())
    if (field.key == key || field.otherKey == key) return &field;
  return nullptr;
}

}  // namespace

// The special keys are tested before the field table, because the table also knows the skill words
// as a field's other key and would take them for a plain value. The key returned is a constant or
// the table's own text, never a view of the argument.
KeyMeaning meaningOf(std::string_view key, Spelling spelling) {
  for (std::string_view row : {kSideKey, kNumberKey, kEmptyKey})
    if (key == row) return {KeyKind::Row, row, 0, false, false};
  if (key == kParentsKey) return {KeyKind::Ignored, kParentsKey, 0, false, false};
  if (key == kSkillWordsKey)
    return {spelling == Spelling::Csv ? KeyKind::Unknown : KeyKind::SkillWords, kSkillWordsKey, 0,
            false, false};
  if (const int slot = skillColumnSlot(key); slot >= 0)
    return {spelling == Spelling::Json ? KeyKind::Unknown : KeyKind::SkillWord, kSkillWordsKey,
            slot, false, false};
  // Drops the dot, so opaque.A0 is looked up as opaqueA0. The lookup uses the CSV spelling because
  // the JSON one refuses hex fields, and the temporary string may die since the result does not
  // view it.
  if (spelling == Spelling::Set && key.starts_with(std::string(kOpaqueKey) + "."))
    return meaningOf(std::string(kOpaqueKey).append(key.substr(kOpaqueKey.size() + 1)),
                     Spelling::Csv);
  const RecordField* field = fieldOf(key);
  if (field == nullptr) return {KeyKind::Unknown, {}, 0, false, false};
  if (field->kind == FieldKind::Hex && spelling == Spelling::Json)
    return {KeyKind::Unknown, {}, 0, false, false};
  const std::string_view own = field->key == key ? field->key : field->otherKey;
  if (field->slots > 1 && field->key == key) return {KeyKind::SkillCodes, own, 0, false, false};
  // Both a name's bytes and the opaque bytes are hex, but only a blank among the former means that
  // nothing was given.
  const bool nameBytes = field->kind == FieldKind::Name && field->otherKey == key;
  return {KeyKind::Value, own, 0, nameBytes || field->kind == FieldKind::Hex, nameBytes};
}

std::string_view labelOf(std::string_view key) {
  const RecordField* field = fieldOf(key);
  return field == nullptr ? std::string_view{} : field->label;
}
