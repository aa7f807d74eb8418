// The list window as the entries of a page last left it. The menus repaint
// the page after every key and most keys change nothing on it: a repaint of
// the same entries from the same start puts those cells back instead of
// building every line again.
#pragma once

// Called right after the window was cleared for the entries of page
// currentPage of side. When the table, the texts, the page and the window
// are those of the entries kept last, puts their cells and the cursor back
// and answers true; else answers false, and the entries are to be written.
bool putBackPaintedEntries(int side);

// Called right after the entries were written: keeps them for the next
// repaint.
void keepPaintedEntries(int side);
