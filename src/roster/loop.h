// The roster's main loop.
#pragma once

// Lays out the screen and handles keys until the user leaves with ESC.
void rosterLoop();
