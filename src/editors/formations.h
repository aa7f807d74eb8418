// The formation menu of the record under the cursor.
#pragma once

// Builds a new formation set from the choices made until ESC.
void editFormations();
