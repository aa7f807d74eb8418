// The u and r keys, and showing where a change took place.
#pragma once

#include <string>

#include "data/undo_history.h"

// Shows the page that holds place's record with the cursor on it, and
// message on the message line. A record that is empty now is shown by the
// last entry in use before it, and one on a page beyond those the page keys
// reach by the last entry of the last such page.
void showChange(const ChangePlace& place, const std::string& message);

// u or U undoes the last change, r or R redoes the last change undone,
// and says which ("元に戻しました（武力 #12）"), or that there is none.
void undoKey();
void redoKey();
