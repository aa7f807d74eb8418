// The six skill slots of the record under the cursor.
#pragma once

// Picks a skill for each slot chosen until ESC.
void editSkillSlots();
