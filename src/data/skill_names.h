// The 32 skill names, 4 Shift-JIS bytes each, in index order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr int kSkillCount = 32;

extern std::string skillNameTable;  // 128 bytes once built

void buildSkillNameTable();
// The 4-byte name of a skill index; empty for 32 and up.
std::string_view skillName(std::uint8_t index);
