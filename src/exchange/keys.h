// The keys of a record's dump besides the field table's own: the row's
// place and state, and how the CSV columns and the JSON object spell the
// skill names and the opaque bytes.
#pragma once

#include <string>
#include <string_view>

constexpr std::string_view kSideKey = "side";
constexpr std::string_view kNumberKey = "number";
constexpr std::string_view kEmptyKey = "empty";
// Computed from the faces: dumped, never read back.
constexpr std::string_view kParentsKey = "parents";
// JSON keeps the opaque bytes in one object: opaqueA0 is opaque.A0.
constexpr std::string_view kOpaqueKey = "opaque";

// The CSV column of a skill slot's name: skill1 to skill6.
std::string skillColumn(int slot);
// The slot of such a column, -1 for any other.
int skillColumnSlot(std::string_view column);

// "A0" for "opaqueA0", empty for a key that is no opaque field's.
std::string_view opaqueJsonKey(std::string_view key);
