// Key meanings.
#include "exchange/edit_keys.h"

#include "data/fields.h"
#include "exchange/keys.h"

namespace {

// Decides what a key from an import file or a --set stands for. meaningOf tests the row keys,
// parents and skill names first, since these need their own kinds, and only then searches the
// field table through fieldOf, which matches a field by either of its two keys. labelOf uses the
// same search.
const RecordField* fieldOf(std::string_view key) {
  for (const RecordField& field : recordFields())
    if (field.key == key || field.otherKey == key) return &field;
  return nullptr;
}

}  // namespace

KeyMeaning meaningOf(std::string_view key, Spelling spelling) {
  const std::string name(key);
  if (key == kSideKey || key == kNumberKey || key == kEmptyKey)
    return {KeyKind::Row, name, 0, false, false};
  if (key == kParentsKey) return {KeyKind::Ignored, name, 0, false, false};
  if (key == kSkillWordsKey)
    return {spelling == Spelling::Csv ? KeyKind::Unknown : KeyKind::SkillWords, name, 0, false,
            false};
  if (const int slot = skillColumnSlot(key); slot >= 0)
    return {spelling == Spelling::Json ? KeyKind::Unknown : KeyKind::SkillWord,
            std::string(kSkillWordsKey), slot, false, false};
  // Turns opaque.A0 into opaqueA0 by dropping the dot, then looks it up as a CSV column, a
  // spelling that accepts Hex fields and cannot enter this branch again.
  if (spelling == Spelling::Set && key.starts_with(std::string(kOpaqueKey) + "."))
    return meaningOf(std::string(kOpaqueKey) + name.substr(kOpaqueKey.size() + 1), Spelling::Csv);
  const RecordField* field = fieldOf(key);
  if (field == nullptr) return {KeyKind::Unknown, name, 0, false, false};
  if (field->kind == FieldKind::Hex && spelling == Spelling::Json)
    return {KeyKind::Unknown, name, 0, false, false};
  // Only the codes key gets here; the key of the skill names was answered above.
  if (field->slots > 1 && field->key == key) return {KeyKind::SkillCodes, name, 0, false, false};
  const bool nameBytes = field->kind == FieldKind::Name && field->otherKey == key;
  // The key stays as given, so the caller can still tell a field's words from its code.
  return {KeyKind::Value, name, 0, nameBytes || field->kind == FieldKind::Hex, nameBytes};
}

std::string_view labelOf(std::string_view key) {
  const RecordField* field = fieldOf(key);
  return field == nullptr ? std::string_view{} : field->label;
}
