// The item menu on the message line and the field editors behind it. Each
// works on the record under the cursor.
#pragma once

#include <cstdint>
#include <string>

// Returns the key that ended it: the digit of the item it ran, or ESC.
std::uint8_t editMenu();
// The number typed when it lies in 0 to bound - 1, oldValue otherwise.
std::uint16_t editNumber(const std::string& label, std::uint16_t bound, std::uint16_t oldValue);

void editSex();
void editAge();
void editParent();
void editFace();

void editSkillSlots();
// A skill index 0 to 31, or 255 when the picker is left with ESC.
std::uint8_t pickSkill();

void editFormations();
void applyFormation(std::uint16_t value, std::uint16_t& formationSet);
