// Spellings of the dump's keys.
#include "exchange/keys.h"

#include "data/fields.h"
#include "data/record.h"

namespace {

constexpr std::string_view kSkillColumnPrefix = "skill";

}  // namespace

std::string skillColumn(int slot) {
  // Slots count from 0 and columns from 1, so slot 0 is skill1.
  return std::string(kSkillColumnPrefix) + std::to_string(slot + 1);
}

int skillColumnSlot(std::string_view column) {
  // Comparing whole names instead of reading the digits refuses skill01 and skill7.
  for (int slot = 0; slot < kSkillSlots; ++slot)
    if (column == skillColumn(slot)) return slot;
  return -1;
}

std::string_view opaqueJsonKey(std::string_view key) {
  const RecordField* field = findRecordField(key);
  if (field == nullptr || field->kind != FieldKind::Hex) return {};
  // Relies on each hex field's key starting with kOpaqueKey, whose length is cut off.
  return key.substr(kOpaqueKey.size());
}
