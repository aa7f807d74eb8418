// The 32 skill names, 4 Shift-JIS bytes each, in index order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr int kSkillCount = 32;

extern std::string skillNameTable;  // 128 bytes once built

// In the language in force: the Japanese names, or the English short ones.
void buildSkillNameTable();
// The 4-byte name of a skill index; empty for 32 and up.
std::string_view skillName(std::uint8_t index);

// The English names, by index: the name in full, and the four letters that
// stand in the list and the picker where the Japanese name's two
// characters stand.
struct EnglishSkill {
  const char* name;
  const char* shortName;
};
extern const EnglishSkill kEnglishSkills[kSkillCount];
