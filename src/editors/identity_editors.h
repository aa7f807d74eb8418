// The editors of who a character is: sex, age, parent and face. Each works
// on the record under the cursor.
#pragma once

void editSex();
void editAge();
void editParent();
void editFace();
